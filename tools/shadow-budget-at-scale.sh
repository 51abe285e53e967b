#!/usr/bin/env bash
# The shadow budget at full scale: the end-to-end shadow budget test with 100,000 point lights that all ask for a
# shadow (or the count given), which the test suite runs with 3,000 to keep its time. Needs a Release build in build/.
# Usage: tools/shadow-budget-at-scale.sh [LIGHTS]
set -euo pipefail
cd "$(dirname "$0")/.."
SHADOW_TEST_LIGHTS="${1:-100000}" exec ./tools/with-display.sh bash tests/e2e/shadow_budget_test.sh build/ostrel .
