#pragma once

#include <cstdint>
#include <string>

// What a load's memory goes to, as a refusal names it.
enum class ELoadData { ImagePixels, Geometry, NodesAndPrimitives, JsonValues };

// The memory one load (a scene, or a model, with everything it reads) may take for what its files declare: decoded
// image pixels, vertex and index data, nodes and primitives, JSON values. Each size is charged as a header, an
// accessor or a count in the text states it, before anything is decoded or allocated for it, so that a small file
// cannot ask for more than the budget however its parts are each within their limits.
class CLoadBudget {
public:
    // What the program holds per JSON value (JsonCpp's tree, measured at 96 to 160 bytes), per node and per
    // primitive placed as a part (the parser's record, the part's mesh record and its GL objects).
    static constexpr std::uint64_t kJsonValueBytes = 128;
    static constexpr std::uint64_t kNodeBytes = 1024;
    static constexpr std::uint64_t kPrimitiveBytes = 4096;
    static constexpr std::uint64_t kDefaultMegabytes = 1024;

    // The budget of every load from now on, from "[scene] load_budget".
    static void setDefaultMegabytes(std::uint64_t megabytes);
    static std::uint64_t defaultBytes();

    // a * b, or the largest value when the product does not fit: declared counts may be anything.
    static std::uint64_t product(std::uint64_t a, std::uint64_t b);

    CLoadBudget() : CLoadBudget(defaultBytes()) {}
    explicit CLoadBudget(std::uint64_t limitBytes) : limitBytes(limitBytes) {}

    // Adds bytes of the given kind that file declares. False once the load's sum would pass the budget, with error
    // one sentence naming the file, the kind, the sum and the budget; a refused charge is not added.
    bool charge(const std::string& file, ELoadData kind, std::uint64_t bytes, std::string& error);
    // Starts the next load with nothing spent.
    void reset() { spentBytes = 0; }

    std::uint64_t spent() const { return spentBytes; }
    std::uint64_t limit() const { return limitBytes; }

private:
    std::uint64_t limitBytes;
    std::uint64_t spentBytes = 0;
};
