/*
 * Scans OBJ text line by line and checks the digit runs of face, line and point elements against
 * int's upper limit, stopping at the first line that exceeds it.
 */
#include "io/model/ObjIndexText.h"

#include <cctype>
#include <climits>

namespace {

// The blank required after the letter keeps other words that begin with f, l or p from being taken
// for elements.
bool isElementLine(const std::string& text, std::size_t start) {
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) {
        ++start;
    }
    return start + 1 < text.size() && (text[start] == 'f' || text[start] == 'l' || text[start] == 'p') &&
           (text[start + 1] == ' ' || text[start + 1] == '\t');
}

// Whether a run of digits, as atoi would read it after an optional sign, stays within int.
bool digitsFitInt(const std::string& text, std::size_t& position, std::size_t end) {
    long long value = 0;
    bool fits = true;
    for (; position < end && std::isdigit(static_cast<unsigned char>(text[position])); ++position) {
        // The value stops growing once it passes INT_MAX, so long long cannot overflow however
        // long the run is, while position still moves past its digits. 2147483647 fits, 2147483648
        // does not.
        value = fits ? value * 10 + (text[position] - '0') : value;
        fits = fits && value <= INT_MAX;
    }
    return fits;
}

bool lineFitsInt(const std::string& text, std::size_t start, std::size_t end) {
    for (std::size_t position = start; position < end;) {
        if (std::isdigit(static_cast<unsigned char>(text[position]))) {
            // Moves position past the run itself, so "12/7/3" is checked as three numbers.
            if (!digitsFitInt(text, position, end)) {
                return false;
            }
        } else {
            ++position;
        }
    }
    return true;
}

} // namespace

std::size_t firstLineWithIndexBeyondInt(const std::string& text) {
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        ++lineNumber;
        std::size_t end = text.find('\n', start);
        // The last line may lack a line feed and then ends with the text.
        end = end == std::string::npos ? text.size() : end;
        if (isElementLine(text, start) && !lineFitsInt(text, start, end)) {
            return lineNumber;
        }
        start = end + 1;
    }
    return 0;
}
