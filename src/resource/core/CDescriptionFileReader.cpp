/*
 * Turns ini descriptions of materials and shader programs into records of resource ids. Both reads
 * follow one path: parse the file, load each resource it names, and write the caller's record only
 * once everything has loaded. Tables map ini sections to image formats and shader stages. The
 * prefetch listing walks the same texture table as the material read, so both ask for the same
 * files in the same formats.
 */
#include "resource/core/CDescriptionFileReader.h"

#include "io/CIniReader.h"
#include "resource/core/IResourceManager.h"

#include <iterator>
#include <utility>

namespace {

const std::string kFileKey = "file";
// getValue takes a default, but each call here follows a hasValue check on the same section and
// key.
const std::string kUnusedDefault = "error";

struct SMaterialTexture {
    const char* section;
    EColorFormat colorFormat;
};

// The order is part of the contract: readMaterial fills SMaterialData by position from it, so a
// moved or inserted row would put textures into the wrong fields.
const SMaterialTexture kMaterialTextures[] = {{"diffuse", EColorFormat::RGB},
                                              {"normal", EColorFormat::RGB},
                                              {"specular", EColorFormat::R},
                                              {"glow", EColorFormat::R},
                                              {"alpha", EColorFormat::R}};

// section is the ini section to look up, name is the wording for log messages, and field is a
// pointer to member that lets one loop fill any stage of the record.
struct SShaderStage {
    const char* section;
    const char* name;
    ResourceId SShaderData::*field;
};

// In load order; the record order differs (vertex, tessellation control, tessellation evaluation, geometry,
// fragment).
const SShaderStage kShaderStages[] = {
    {"vertex", "vertex", &SShaderData::vertex},
    {"fragment", "fragment", &SShaderData::fragment},
    {"tessellation_control", "tessellation control", &SShaderData::tessControl},
    {"tessellation_evaluation", "tessellation evaluation", &SShaderData::tessEvaluation},
    {"geometry", "geometry", &SShaderData::geometry},
};

// False means the material names no such image, which is no error; file is then left unchanged.
bool namedImageFile(const CIniReader& material, const SMaterialTexture& texture, std::string& file) {
    if (!material.hasValue(texture.section, kFileKey)) {
        return false;
    }
    file = material.getValue(texture.section, kFileKey, kUnusedDefault);
    return true;
}

// A file that is there but refused says why before the caller's own message.
void logRefusal(const SLogSite& site, const CIniReader& reader) {
    if (!reader.getRefusal().empty()) {
        LOG_ERROR_AT(site, "%s", reader.getRefusal().c_str());
    }
}

} // namespace

CDescriptionFileReader::CDescriptionFileReader(IResourceManager& resources, LoadShaderSource loadShaderSource,
                                               const SResourceLogSites& sites)
    : resources(resources), loadShaderSource(std::move(loadShaderSource)), sites(sites) {}

// On failure the caller's material is untouched, but images loaded before the failing one are not
// released here.
bool CDescriptionFileReader::readMaterial(const std::string& file, SMaterialData& material) const {
    LOG_DEBUG_AT(sites.material, "Loading material from file %s.", file.c_str());
    CIniReader reader;
    if (!reader.load(file, EDataFileKind::Material)) {
        logRefusal(sites.material, reader);
        LOG_ERROR_AT(sites.material, "Failed to load material file %s as ini file.", file.c_str());
        return false;
    }
    ResourceId textures[std::size(kMaterialTextures)];
    for (std::size_t i = 0; i < std::size(kMaterialTextures); ++i) {
        const SMaterialTexture& texture = kMaterialTextures[i];
        // A section that is absent keeps this invalid id and the read goes on, whereas an image
        // that is named but fails to load ends it.
        textures[i] = kInvalidResourceId;
        std::string imageFile;
        if (!namedImageFile(reader, texture, imageFile)) {
            continue;
        }
        textures[i] = resources.loadImage(imageFile, texture.colorFormat);
        if (textures[i] == kInvalidResourceId) {
            LOG_ERROR_AT(sites.material, "Failed to load %s texture specified in material file %s.", texture.section,
                         file.c_str());
            return false;
        }
    }
    ResourceId shader = kInvalidResourceId;
    // The shader is optional in the same way: without one the record holds the invalid id.
    if (reader.hasValue("shader", kFileKey)) {
        shader = resources.loadShader(reader.getValue("shader", kFileKey, kUnusedDefault));
        if (shader == kInvalidResourceId) {
            LOG_ERROR_AT(sites.material, "Failed to load custom shader file specified in material file %s.",
                         file.c_str());
            return false;
        }
    }
    // Positional, in the order of kMaterialTextures: diffuse, normal, specular, glow, alpha, then
    // the shader.
    material = SMaterialData{textures[0], textures[1], textures[2], textures[3], textures[4], shader};
    return true;
}

bool CDescriptionFileReader::readShader(const std::string& file, SShaderData& program) const {
    LOG_DEBUG_AT(sites.shader, "Loading shader from file %s.", file.c_str());
    CIniReader reader;
    if (!reader.load(file, EDataFileKind::ShaderProgram)) {
        logRefusal(sites.shader, reader);
        LOG_ERROR_AT(sites.shader, "Failed to load shader program file %s", file.c_str());
        return false;
    }
    // These two stages are mandatory and are checked before any source is loaded, so an incomplete
    // program file costs no stage loads. The other three stages are optional.
    if (!reader.hasValue("vertex", kFileKey) || !reader.hasValue("fragment", kFileKey)) {
        LOG_ERROR_AT(sites.shader,
                     "The shader program file %s is missing a vertex and/or fragment shader source file specifier.",
                     file.c_str());
        return false;
    }
    // Collects the ids locally so that a stage failing halfway leaves the caller's program as it
    // was. Stages the file does not name keep the defaults of SShaderData.
    SShaderData read;
    for (const SShaderStage& stage : kShaderStages) {
        if (!reader.hasValue(stage.section, kFileKey)) {
            continue;
        }
        const std::string& source = reader.getValue(stage.section, kFileKey, kUnusedDefault);
        // Member access binds tighter than .*, so this assigns to the member of read that
        // stage.field points to.
        read.*stage.field = loadShaderSource(source);
        if (read.*stage.field == kInvalidResourceId) {
            LOG_ERROR_AT(sites.shader,
                         "The %s shader source file %s, specified in the shader program file %s could not be loaded.",
                         stage.name, source.c_str(), file.c_str());
            return false;
        }
    }
    program = read;
    return true;
}

// Works on a reader of its own and touches no manager or cache. Requests come out in the order in
// which readMaterial loads the images. An image named in two sections of the same format is listed
// twice; CImagePrefetch::decodeAll skips the repeat.
CImagePrefetch::Requests CDescriptionFileReader::imagesNamedBy(const std::string& materialFile) {
    CImagePrefetch::Requests requests;
    CIniReader reader;
    if (!reader.load(materialFile, EDataFileKind::Material)) {
        // The refusal is dropped here; readMaterial logs it when it loads the same file.
        return requests;
    }
    for (const SMaterialTexture& texture : kMaterialTextures) {
        std::string imageFile;
        if (namedImageFile(reader, texture, imageFile)) {
            requests.push_back({imageFile, texture.colorFormat});
        }
    }
    return requests;
}
