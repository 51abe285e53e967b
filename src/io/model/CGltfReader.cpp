/*
 * Loads a .gltf or .glb file into model data, with the parser kept away from anything the checks
 * have not passed. The JSON is parsed twice: checkDocument examines it first and notes the image
 * files, then tinygltf builds its model through callbacks that limit which files it finds. Images
 * stay encoded, and external ones are recorded by path for later loading. collectImages must run
 * before the converter, which resolves textures against the collected list. Errors end up as one
 * sentence in error, while unusable images only add warnings.
 */
#include "io/model/CGltfReader.h"

#include "io/DataFile.h"
#include "io/JsonDocument.h"
#include "io/model/CGltfModelConverter.h"
#include "io/model/CModelFolder.h"
#include "io/model/GlbContainer.h"
#include "io/model/GltfDeclaredSizes.h"
#include "io/model/ModelText.h"

#include <tiny_gltf.h>

#include <cctype>
#include <exception>
#include <sstream>

namespace {

// Extensions a file may require that change nothing this reader draws.
const std::set<std::string> kSupportedRequiredExtensions = {"KHR_materials_emissive_strength"};

// The digit's value, or -1 for a character that is no hex digit; the letter case does not matter,
// so 'f' and 'F' both give 15.
int hexValue(char c) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// URIs may escape characters as %XX, as the parser undoes for the buffers it opens.
std::string decodeUri(const std::string& uri) {
    std::string decoded;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        // \"%20\" gives 2 * 16 + 0 = 32, a space. A % without two hex digits after it is kept as
        // an ordinary character, and the length test keeps both lookahead reads inside the string.
        if (uri[i] == '%' && i + 2 < uri.size() && hexValue(uri[i + 1]) >= 0 && hexValue(uri[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(hexValue(uri[i + 1]) * 16 + hexValue(uri[i + 2])));
            i += 2;
        } else {
            decoded.push_back(uri[i]);
        }
    }
    return decoded;
}

bool isDataUri(const std::string& uri) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that does not scan the whole URI, which may hold megabytes of data.
    return uri.rfind("data:", 0) == 0;
}

// What the file callbacks need from the reader, handed through the parser as a void pointer. It
// borrows both objects, so they must outlive the parse.
struct SFileAccess {
    const std::set<std::string>* imageFiles;
    const CModelFolder* modelFolder;
};

// The parser also looks for buffers in the working directory: only files within the model's folders are found.
bool fileExists(const std::string& path, void* userData) {
    const auto* access = static_cast<const SFileAccess*>(userData);
    std::string refusal;
    // A refused file counts as existing, so that the parser goes on to readWholeFile and the
    // refusal reaches the user instead of a plain \"not found\". Noted image files count as
    // absent, which keeps the parser from loading them.
    return access->imageFiles->count(path) == 0 && access->modelFolder->contains(path) &&
           checkDataFile(path, EDataFileKind::ModelBuffer, refusal) != EDataFileCheck::Missing;
}

// Returns the path unchanged, so a ~ or a variable in a file's URI stays literal text.
std::string expandFilePath(const std::string& path, void*) {
    return path;
}

// Appends to the parser's error text rather than replacing it; parse later turns the collected
// text into one clause.
bool readWholeFile(std::vector<unsigned char>* out, std::string* error, const std::string& path, void*) {
    std::string content;
    std::string refusal;
    std::string reason;
    switch (readDataFile(path, EDataFileKind::ModelBuffer, content, refusal, reason)) {
    case EDataFileCheck::Readable:
        out->assign(content.begin(), content.end());
        return true;
    case EDataFileCheck::Missing:
        *error += "The buffer file " + path + " could not be read: " + reason + ".\n";
        return false;
    case EDataFileCheck::Refused:
        break;
    }
    *error += refusal + "\n";
    return false;
}

// Fills the write slot of the parser's callbacks; reading a model writes nothing, so it reports
// failure.
bool writeWholeFile(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// The bytes of an image in a buffer view, checked against the buffer the parser has read: the parser hands over
// the view's start and length as the file states them.
bool copyImageView(const tinygltf::Model& model, int imageIndex, const tinygltf::Image& image,
                   std::vector<unsigned char>& bytes, std::string& error) {
    const auto viewIndex = static_cast<std::size_t>(image.bufferView);
    if (viewIndex >= model.bufferViews.size()) {
        error = "image " + std::to_string(imageIndex) + " names buffer view " + std::to_string(image.bufferView) +
                ", which does not exist";
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[viewIndex];
    // A missing buffer index of -1 becomes a huge number in this conversion, so the one comparison
    // below covers negative and too large values.
    const auto bufferIndex = static_cast<std::size_t>(view.buffer);
    if (bufferIndex >= model.buffers.size()) {
        error = "the buffer view of image " + std::to_string(imageIndex) + " names a buffer that does not exist";
        return false;
    }
    const std::vector<unsigned char>& buffer = model.buffers[bufferIndex].data;
    // Offset first, then length against what is left, so that neither the subtraction nor a sum
    // can wrap. A 100-byte buffer with offset 90 allows a length of up to 10.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
        error = "image " + std::to_string(imageIndex) + " runs past the end of buffer " + std::to_string(view.buffer) +
                ": its buffer view " + std::to_string(image.bufferView) + " takes " + std::to_string(view.byteLength) +
                " bytes from offset " + std::to_string(view.byteOffset) + ", and the buffer holds " +
                std::to_string(buffer.size()) + " bytes";
        return false;
    }
    const auto begin = buffer.begin() + static_cast<std::ptrdiff_t>(view.byteOffset);
    bytes.assign(begin, begin + static_cast<std::ptrdiff_t>(view.byteLength));
    return true;
}

// Keeps an embedded image's encoded bytes; it is decoded later, with the others, in parallel. userData is the
// model being parsed, whose buffers are read by then.
bool keepEncodedImage(tinygltf::Image* image, const int imageIndex, std::string* error, std::string*, int, int,
                      const unsigned char* bytes, int size, void* userData) {
    // Without a buffer view the bytes come from the parser itself. An empty image is accepted
    // here, and collectImages warns about it later, so one bad image does not fail the model.
    if (image->bufferView < 0) {
        if (bytes != nullptr && size > 0) {
            image->image.assign(bytes, bytes + size);
        }
        return true;
    }
    std::string viewError;
    // The bytes pointer is ignored for a buffer view and the range is worked out again from the
    // model.
    if (copyImageView(*static_cast<const tinygltf::Model*>(userData), imageIndex, *image, image->image, viewError)) {
        return true;
    }
    if (error != nullptr) {
        *error += viewError;
    }
    return false;
}

} // namespace

bool CGltfReader::read(const std::string& modelFile, SModelData& model, std::string& error) {
    std::string bytes;
    std::string reason;
    switch (readDataFile(modelFile, EDataFileKind::Model, bytes, error, reason)) {
    case EDataFileCheck::Readable:
        return readBytes(modelFile, bytes, model, error);
    case EDataFileCheck::Missing:
        error = "The model file " + modelFile + " could not be read: " + reason + ".";
        return false;
    // error was passed as the refusal, so it already holds the whole message.
    case EDataFileCheck::Refused:
        return false;
    }
    return false;
}

bool CGltfReader::readBytes(const std::string& modelFile, const std::string& bytes, SModelData& model,
                            std::string& error) {
    // Replaces what an earlier file left in the reader. The image set must be emptied here because
    // checkDocument only adds to it; the budget is not reset.
    file = modelFile;
    folder = folderOf(modelFile);
    modelFolder.emplace(modelFile);
    imageFiles.clear();
    const bool binary = hasGlbMagic(bytes);
    // For a text file the document is the bytes themselves; for a binary one readGlbJson replaces
    // this copy with the JSON. The parser is still given the whole bytes.
    std::string json = bytes;
    if (binary && !readGlbJson(file, bytes, json, error)) {
        return false;
    }
    // The JSON libraries report some malformed values by throwing; caught here, they become an
    // ordinary error and do not leave the reader.
    try {
        tinygltf::Model gltf;
        // checkDocument has to come first: it fills the image set that fileExists consults during
        // the parse.
        if (!checkDocument(json, error) || !parse(bytes, binary, gltf, error)) {
            return false;
        }
        collectImages(gltf, model);
        return CGltfModelConverter(gltf, file).convert(model, error);
    } catch (const std::exception& exception) {
        error = "The model file " + file + " could not be read: " + thrownReason(exception, "glTF") + ".";
        return false;
    }
}

// The version and the required extensions decide whether the file is read at all; image URIs are noted so that
// the parser leaves those files alone.
bool CGltfReader::checkDocument(const std::string& json, std::string& error) {
    // Charged on the raw text, before a document tree is built from it.
    if (!chargeJsonValues(json, file, *budget, error)) {
        return false;
    }
    Json::Value root;
    std::string errors;
    if (!parseJsonText(json, root, errors) || !root.isObject()) {
        error = "The model file " + file + " is not a glTF JSON document: " + asClause(errors) + ".";
        return false;
    }
    const Json::Value& asset = root["asset"];
    // Looking up a key in a value that is no object makes the JSON library throw, so a shared null
    // value stands in and fails the string test below.
    const Json::Value& version = asset.isObject() ? asset["version"] : Json::Value::nullSingleton();
    // Any 2.x version passes, such as \"2.0\" or \"2.1\"; \"1.0\" and a bare \"2\" do not.
    if (!version.isString() || version.asString().rfind("2.", 0) != 0) {
        const std::string stated = version.isString() ? "glTF " + version.asString() : "of no stated glTF version";
        error = "The model file " + file + " is " + stated + "; only glTF 2.0 is read.";
        return false;
    }
    // All unsupported names are gathered first, so that one message lists them together.
    std::string unsupported;
    for (const Json::Value& extension : root["extensionsRequired"]) {
        if (extension.isString() && kSupportedRequiredExtensions.count(extension.asString()) == 0) {
            unsupported += (unsupported.empty() ? "" : ", ") + extension.asString();
        }
    }
    if (!unsupported.empty()) {
        error = "The model file " + file + " requires extensions that are not supported: " + unsupported + ".";
        return false;
    }
    if (!checkBuffers(root["buffers"], error) || !chargeGltfDeclaredSizes(root, file, *budget, error)) {
        return false;
    }
    for (const Json::Value& image : root["images"]) {
        const Json::Value& uri = image.isObject() ? image["uri"] : Json::Value::nullSingleton();
        if (uri.isString() && !isDataUri(uri.asString())) {
            // fileExists compares whole strings, so this has to be spelled as the parser spells
            // it: the base folder given to parse, followed by the decoded URI.
            imageFiles.insert(folder + decodeUri(uri.asString()));
        }
    }
    return true;
}

// Buffers are read only from within the model's folders, and each holds at least one byte (the parser would
// otherwise copy from the first byte of an empty one).
bool CGltfReader::checkBuffers(const Json::Value& buffers, std::string& error) const {
    // A buffers value that is missing or no array skips the loop and is left for the parser to
    // judge.
    for (Json::ArrayIndex i = 0; buffers.isArray() && i < buffers.size(); ++i) {
        const Json::Value& buffer = buffers[i];
        const Json::Value& byteLength = buffer.isObject() ? buffer["byteLength"] : Json::Value::nullSingleton();
        // Compared as a double, since converting a negative or very large number to an integer
        // type would throw. A byteLength that is no number is not judged here.
        if (byteLength.isNumeric() && byteLength.asDouble() < 1.0) {
            error = "The model file " + file + " has buffer " + std::to_string(i) + " with a byteLength of " +
                    byteLength.asString() + "; a buffer holds at least one byte.";
            return false;
        }
        const Json::Value& uri = buffer.isObject() ? buffer["uri"] : Json::Value::nullSingleton();
        std::string path;
        // Only the verdict of locate matters here; the path it finds is dropped. Data URIs carry
        // their bytes themselves and name no file.
        if (uri.isString() && !isDataUri(uri.asString()) &&
            !modelFolder->locate("the buffer", decodeUri(uri.asString()), path, error)) {
            return false;
        }
    }
    return true;
}

bool CGltfReader::parse(const std::string& bytes, bool binary, tinygltf::Model& gltf, std::string& error) {
    // Lives on this stack frame, which is enough because the parser and its callbacks are done
    // when this function returns.
    SFileAccess access{&imageFiles, &*modelFolder};
    tinygltf::TinyGLTF parser;
    parser.SetFsCallbacks({fileExists, expandFilePath, readWholeFile, writeWholeFile, &access});
    // The image callback gets the same model the parser is filling, so it can check an image's
    // view against the buffers read so far.
    parser.SetImageLoader(keepEncodedImage, &gltf);
    std::string parseError;
    std::string warning;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned int>(bytes.size());
    const bool parsed = binary ? parser.LoadBinaryFromMemory(&gltf, &parseError, &warning, data, size, folder)
                               : parser.LoadASCIIFromString(&gltf, &parseError, &warning, bytes.data(), size, folder);
    // Error text counts as a failure even when the parser returns true.
    if (!parsed || !parseError.empty()) {
        error = "The model file " + file +
                " could not be read: " + asClause(parseError.empty() ? "the glTF parser failed" : parseError) + ".";
        return false;
    }
    return true;
}

// An image outside the model's folders is not read; the materials that use it get the default material.
bool CGltfReader::locateImageFile(const std::string& uri, std::string& path, SModelData& model) const {
    std::string refusal;
    // The URI is decoded as in checkDocument, so both look at the same file name.
    if (modelFolder->locate("the image", decodeUri(uri), path, refusal)) {
        return true;
    }
    model.warnings.push_back(refusal + " The materials that use it are drawn with the default material.");
    return false;
}

// Adds one entry for each glTF image, including unusable ones, because textures refer to images by
// position: leaving out image 1 would make a texture that wants image 2 show the wrong one.
void CGltfReader::collectImages(const tinygltf::Model& gltf, SModelData& model) const {
    for (std::size_t i = 0; i < gltf.images.size(); ++i) {
        const tinygltf::Image& image = gltf.images[i];
        SModelImage entry;
        // Bytes kept by keepEncodedImage come first; only an image without them is looked up as a
        // file.
        if (!image.image.empty()) {
            entry.name = file + " (image " + std::to_string(i) + ")";
            entry.embedded = image.image;
        } else if (!image.uri.empty() && !isDataUri(image.uri)) {
            // On failure isFile stays false and the warning has already been added by
            // locateImageFile.
            entry.isFile = locateImageFile(image.uri, entry.name, model);
        } else {
            entry.name = file + " (image " + std::to_string(i) + ")";
            model.warnings.push_back("The model file " + file + " has image " + std::to_string(i) +
                                     " without readable data.");
        }
        model.images.push_back(std::move(entry));
    }
}
