#pragma once

class CIniReader;

// "[renderer] exposure": a finite number above 0. A missing key gives the default; any other value is refused with
// a Warning and the default kept.
float readConfiguredExposure(const CIniReader& config, float defaultExposure);
