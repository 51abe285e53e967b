#pragma once

#include "camera/SRenderSettings.h"

#include <functional>
#include <string>
#include <vector>

// One render setting as the user meets it: the field of SRenderSettings it sets, the key that changes it while the
// program runs and the message that answers the key, the command-line option and the configuration key that set it
// at start, its label on the overlay, and the values it takes. Values pass through as doubles, so that the keys, the
// command line, the configuration and a settings panel treat every option alike.
//
// A row is built from one of the three kinds, then given what it has:
//     CRenderOption::onOff(&SRenderSettings::bloom, "bloom").key(GLFW_KEY_L, "L", "Bloom switched").option(...)
class CRenderOption {
public:
    enum class EKind {
        // Off or on; a key switches it.
        OnOff,
        // One of the whole numbers from 0 to the highest; a key steps through them.
        Choice,
        // A number within the range; the keys multiply or divide it by a step.
        Number
    };

    static CRenderOption onOff(bool SRenderSettings::*member, const char* label);
    template <typename Enumeration>
    static CRenderOption choice(Enumeration SRenderSettings::*member, const char* label, Enumeration last) {
        return CRenderOption(
            EKind::Choice, label, 0.0, static_cast<int>(last),
            [member](const SRenderSettings& settings) { return static_cast<int>(settings.*member); },
            [member](SRenderSettings& settings, double value) {
                settings.*member = static_cast<Enumeration>(static_cast<int>(value));
            });
    }
    // accepted: what the option takes, in the words of the command line's complaint about a bad value.
    static CRenderOption number(float SRenderSettings::*member, const char* label, float low, float high,
                                const char* accepted);

    // feedback: the start of the message logged when the key changes the value, which the value completes.
    CRenderOption& key(int keyCode, const char* keyLabel, const char* feedback);
    // A choice steps through its values in this order instead of counting up; values not in it step to the first.
    CRenderOption& keyOrder(std::vector<int> order);
    // A number is multiplied by the step with one key and divided by it with the other.
    CRenderOption& stepKeys(int upKey, int downKey, const char* keyLabel, float step, const char* feedback);
    CRenderOption& option(const char* name, const char* help);
    CRenderOption& configured(const char* section, const char* configKey);
    // The overlay's line of keys shows this option with its key and value.
    CRenderOption& onOverlay();

    const std::string& getLabel() const { return label; }
    double getLow() const { return low; }
    double getHigh() const { return high; }
    const std::string& getKeyLabel() const { return keyLabel; }
    const std::string& getFeedback() const { return feedback; }
    // Empty when the option has no command-line option.
    const std::string& getOptionName() const { return optionName; }
    const std::string& getHelp() const { return help; }
    // The placeholder of the option's value in the help text, such as "on|off".
    std::string getValueName() const;
    // The values the option takes, as the complaint about a bad value names them.
    std::string getAccepted() const;
    // Empty when the configuration does not set the option.
    const std::string& getConfigSection() const { return configSection; }
    const std::string& getConfigKey() const { return configKey; }
    bool isOnOverlay() const { return overlay; }

    double get(const SRenderSettings& settings) const { return getter(settings); }
    // The value as the key's message and the overlay show it.
    std::string valueText(const SRenderSettings& settings) const;
    // The value as the configuration's complaint names the default it keeps.
    std::string defaultText(const SRenderSettings& settings) const;
    // Sets the field from the text of a command-line value or a configuration value; false, with the field
    // unchanged, for a value that the option does not take.
    bool parse(const std::string& text, SRenderSettings& settings) const;
    void copy(const SRenderSettings& from, SRenderSettings& to) const { setter(to, getter(from)); }
    // Applies a key press; false when the key is not this option's.
    bool press(int keyCode, SRenderSettings& settings) const;

private:
    using Getter = std::function<double(const SRenderSettings&)>;
    using Setter = std::function<void(SRenderSettings&, double)>;

    CRenderOption(EKind kind, const char* label, double low, double high, Getter getter, Setter setter);

    double nextChoice(double value) const;

    EKind kind;
    std::string label;
    double low;
    double high;
    Getter getter;
    Setter setter;
    int upKey;
    int downKey;
    std::string keyLabel;
    std::string feedback;
    std::vector<int> order;
    double step = 1.0;
    std::string optionName;
    std::string help;
    std::string accepted;
    std::string configSection;
    std::string configKey;
    bool overlay = false;
};
