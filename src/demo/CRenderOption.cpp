/*
 * Ties a field of SRenderSettings to its keys, texts and limits. A static function picks the kind
 * and supplies a getter and setter pair that carries the field as a double; the chained calls then
 * fill in the rest and return the same row. Text from outside goes through parse and key presses
 * through press, and both end in the setter, so the range is enforced before that call and not
 * inside it.
 */
#include "demo/CRenderOption.h"

#include "demo/OptionValues.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// No key event carries it: GLFW reports a key it does not know as -1.
constexpr int kNoKey = 0;

// Up to this many choices are listed one by one in the help text's placeholder; more are shown as a range.
constexpr int kListedChoices = 4;

// "0, 1, 2 or 3": the whole numbers from 0 to last.
std::string listChoices(int last, const char* separator, const char* lastSeparator) {
    std::string text = "0";
    for (int value = 1; value <= last; ++value) {
        text += (value < last ? separator : lastSeparator) + std::to_string(value);
    }
    return text;
}

std::string formatNumber(const char* format, double value) {
    // snprintf cuts the text at 31 characters instead of writing past the buffer.
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

} // namespace

// Both keys start as kNoKey, so press ignores the row until key or stepKeys names one.
CRenderOption::CRenderOption(EKind kind, const char* label, double low, double high, Getter getter, Setter setter)
    : kind(kind), label(label), low(low), high(high), getter(std::move(getter)), setter(std::move(setter)),
      upKey(kNoKey), downKey(kNoKey) {}

CRenderOption CRenderOption::onOff(bool SRenderSettings::*member, const char* label) {
    return CRenderOption(
        EKind::OnOff, label, 0.0, 1.0,
        [member](const SRenderSettings& settings) { return settings.*member ? 1.0 : 0.0; },
        [member](SRenderSettings& settings, double value) { settings.*member = value != 0.0; });
}

CRenderOption CRenderOption::number(float SRenderSettings::*member, const char* label, float low, float high,
                                    const char* accepted) {
    // The accepted text is not derived from low and high, so a changed range needs its wording
    // changed too.
    CRenderOption row(
        EKind::Number, label, low, high, [member](const SRenderSettings& settings) { return settings.*member; },
        [member](SRenderSettings& settings, double value) { settings.*member = static_cast<float>(value); });
    row.accepted = accepted;
    return row;
}

CRenderOption& CRenderOption::key(int keyCode, const char* newKeyLabel, const char* newFeedback) {
    upKey = keyCode;
    keyLabel = newKeyLabel;
    feedback = newFeedback;
    return *this;
}

// Only key presses follow this order; parse still takes each whole number from 0 to high.
CRenderOption& CRenderOption::keyOrder(std::vector<int> newOrder) {
    order = std::move(newOrder);
    return *this;
}

CRenderOption& CRenderOption::stepKeys(int newUpKey, int newDownKey, const char* newKeyLabel, float newStep,
                                       const char* newFeedback) {
    // Needs a step other than 0, because press divides by it; with a step above 1 the up key
    // raises a positive value.
    key(newUpKey, newKeyLabel, newFeedback);
    downKey = newDownKey;
    step = newStep;
    return *this;
}

CRenderOption& CRenderOption::option(const char* name, const char* newHelp) {
    optionName = name;
    help = newHelp;
    return *this;
}

CRenderOption& CRenderOption::configured(const char* section, const char* newConfigKey) {
    configSection = section;
    configKey = newConfigKey;
    return *this;
}

CRenderOption& CRenderOption::onOverlay() {
    overlay = true;
    return *this;
}

std::string CRenderOption::getValueName() const {
    if (kind == EKind::OnOff) {
        return "on|off";
    }
    if (kind == EKind::Number) {
        return "X";
    }
    const int last = static_cast<int>(high);
    // A high of 3 gives "0|1|2|3", a high of 4 gives "0..4".
    return last < kListedChoices ? listChoices(last, "|", "|") : "0.." + std::to_string(last);
}

std::string CRenderOption::getAccepted() const {
    if (kind == EKind::OnOff) {
        return "on or off";
    }
    if (kind == EKind::Number) {
        return accepted;
    }
    return listChoices(static_cast<int>(high), ", ", " or ");
}

std::string CRenderOption::valueText(const SRenderSettings& settings) const {
    const double value = get(settings);
    if (kind == EKind::OnOff) {
        return value != 0.0 ? "on" : "off";
    }
    if (kind == EKind::Choice) {
        return std::to_string(static_cast<int>(value));
    }
    return formatNumber("%.2f", value);
}

std::string CRenderOption::defaultText(const SRenderSettings& settings) const {
    return kind == EKind::Number ? formatNumber("%.1f", get(settings)) : valueText(settings);
}

bool CRenderOption::parse(const std::string& text, SRenderSettings& settings) const {
    // Stays empty when the text is refused, so the setter is not called and the field keeps its
    // value.
    std::optional<double> value;
    switch (kind) {
    case EKind::OnOff:
        if (const std::optional<bool> on = parseSwitch(text)) {
            value = *on ? 1.0 : 0.0;
        }
        break;
    case EKind::Choice:
        if (const std::optional<long> choice = parseInteger(text, 0, static_cast<long>(high))) {
            value = static_cast<double>(*choice);
        }
        break;
    case EKind::Number:
        value = parseNumber(text, low, high);
        break;
    }
    if (value) {
        setter(settings, *value);
    }
    return value.has_value();
}

bool CRenderOption::press(int keyCode, SRenderSettings& settings) const {
    // Unset keys hold kNoKey, so without the first test a key code of 0 would match rows that have
    // no key.
    if (keyCode == kNoKey || (keyCode != upKey && keyCode != downKey)) {
        return false;
    }
    const double value = get(settings);
    switch (kind) {
    case EKind::OnOff:
        setter(settings, value != 0.0 ? 0.0 : 1.0);
        break;
    case EKind::Choice:
        setter(settings, nextChoice(value));
        break;
    case EKind::Number:
        // With a value of 1 and a step of 1.25, the up key gives 1.25 and the down key 0.8, each
        // held within low and high.
        setter(settings, std::clamp(keyCode == upKey ? value * step : value / step, low, high));
        break;
    }
    return true;
}

double CRenderOption::nextChoice(double value) const {
    if (order.empty()) {
        // With a high of 3 the values run 0, 1, 2, 3 and back to 0; a value outside the range also
        // goes to low.
        return value >= low && value < high ? value + 1.0 : low;
    }
    // With the order 0, 2, 1 a value of 2 steps to 1, and 1 steps back to 0. The search stops at
    // the first match, so a value listed twice would keep the steps from getting past its second
    // place.
    const auto current = std::find(order.begin(), order.end(), static_cast<int>(value));
    // The end test must come first: current + 1 may not be formed from the end iterator.
    const bool last = current == order.end() || current + 1 == order.end();
    return last ? order.front() : *(current + 1);
}
