/*
 * Turns an object's state and the pass's policy into a yes or no for drawing. Each refusal passes
 * a repeat filter keyed by the pass's function, a reason and the object's index before it is
 * logged, so admit() can run for every object in every frame without flooding the log.
 */
#include "graphics/renderer/frame/CObjectAdmission.h"

#include "debug/CLogger.h"

bool CObjectAdmission::admit(const SFrameObject& object, const SPolicy& policy) {
    const std::int64_t index = object.caster.index;
    switch (object.state) {
    case SFrameObject::EState::Invalid:
        if (repeatedLogs.isNew(policy.site.function, "invalid object", index)) {
            LOG_ERROR_AT(policy.site, "Invalid scene object id %lld.", static_cast<long long>(index));
        }
        return false;
    case SFrameObject::EState::MissingMesh:
    case SFrameObject::EState::MissingMaterial:
        reportMissing(object, policy);
        return false;
    case SFrameObject::EState::Drawable:
        break;
    }
    // Only drawable objects get here, so one with a custom shader and a missing mesh is reported
    // for the mesh.
    if (policy.customShadersUnsupported && object.customShader) {
        if (repeatedLogs.isNew(policy.site.function, "custom shader", index)) {
            LOG_WARNING_AT(policy.site, "Deferred renderer does not support custom material shaders.");
        }
        return false;
    }
    return true;
}

void CObjectAdmission::reportMissing(const SFrameObject& object, const SPolicy& policy) {
    const std::int64_t index = object.caster.index;
    if (!policy.namesMissingPart) {
        if (repeatedLogs.isNew(policy.site.function, "missing mesh or material", index)) {
            LOG_ERROR_AT(policy.site, "Mesh or material of scene object id %lld could not be retrieved.",
                         static_cast<long long>(index));
        }
        return;
    }
    // admit() calls this for the two missing states only, so anything but MissingMesh means the
    // material. The word is also the filter's reason, which keeps reports of a mesh and of a
    // material apart.
    const char* missing = object.state == SFrameObject::EState::MissingMesh ? "mesh" : "material";
    if (repeatedLogs.isNew(policy.site.function, missing, index)) {
        LOG_ERROR_AT(policy.site, "Scene object skipped: its %s is missing.", missing);
    }
}
