#include "graphics/renderer/frame/CObjectAdmission.h"

#include "debug/CLogger.h"

bool CObjectAdmission::admit(const SFrameObject& object, const SPolicy& policy) {
    const std::int64_t index = object.caster.index;
    switch (object.state) {
    case SFrameObject::EState::Invalid:
        if (repeatedLogs.isNew(policy.function, "invalid object", index)) {
            LOG_ERROR(policy.function, "Invalid scene object id %lld.", static_cast<long long>(index));
        }
        return false;
    case SFrameObject::EState::MissingMesh:
    case SFrameObject::EState::MissingMaterial:
        reportMissing(object, policy);
        return false;
    case SFrameObject::EState::Drawable:
        break;
    }
    if (policy.customShadersUnsupported && object.customShader) {
        if (repeatedLogs.isNew(policy.function, "custom shader", index)) {
            LOG_WARNING(policy.function, "Deferred renderer does not support custom material shaders.");
        }
        return false;
    }
    return true;
}

void CObjectAdmission::reportMissing(const SFrameObject& object, const SPolicy& policy) {
    const std::int64_t index = object.caster.index;
    if (!policy.namesMissingPart) {
        if (repeatedLogs.isNew(policy.function, "missing mesh or material", index)) {
            LOG_ERROR(policy.function, "Mesh or material of scene object id %lld could not be retrieved.",
                      static_cast<long long>(index));
        }
        return;
    }
    const char* missing = object.state == SFrameObject::EState::MissingMesh ? "mesh" : "material";
    if (repeatedLogs.isNew(policy.function, missing, index)) {
        LOG_ERROR(policy.function, "Scene object skipped: its %s is missing.", missing);
    }
}
