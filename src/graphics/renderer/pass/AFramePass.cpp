/*
 * Carries out the steps that passes share, driven by the declaration given to the constructor.
 * Programs are constructed there but loaded in init, which must come before connect, since connect
 * looks up images that init may have created. Drawing is left to the derived class's run.
 */
#include "graphics/renderer/pass/AFramePass.h"

#include "graphics/renderer/frame/CRenderTargets.h"
#include "graphics/renderer/frame/PassSetup.h"

#include <utility>

AFramePass::AFramePass(SPassDeclaration declaration) : declaration(std::move(declaration)) {
    for (const SProgramDeclaration& program : this->declaration.programs) {
        // The this-> is needed: the parameter of the same name hides the member and has already
        // been moved from.
        programs.emplace_back(program, this->declaration.sites.run);
    }
}

AFramePass::~AFramePass() = default;

bool AFramePass::init(IResourceManager* resourceManager, CRenderTargets& renderTargets, const SLogSite& targetSite) {
    if (declaration.handsOnAs != nullptr) {
        renderTargets.addAlias(declaration.handsOnAs);
    }
    for (CPassProgram& program : programs) {
        if (!program.load(resourceManager, declaration.sites.init)) {
            return false;
        }
    }
    for (const STargetDeclaration& target : declaration.creates) {
        if (!renderTargets.create(target, targetSite)) {
            return false;
        }
    }
    // Comes last, so an override can rely on loaded programs and finished targets.
    return initResources(resourceManager);
}

bool AFramePass::connect(CRenderTargets& renderTargets) {
    return targets.connect(renderTargets, declaration.reads, declaration.writes, declaration.handsOnAs,
                           declaration.sites.init);
}

bool AFramePass::isOn(const SRenderSettings& settings) const {
    // A pass that declares no switch is on in every frame.
    return declaration.switchedOn == nullptr || declaration.switchedOn(settings);
}

bool AFramePass::initResources(IResourceManager*) {
    return true;
}

void AFramePass::reportGLError() const {
    PassSetup::reportGLError(declaration.sites.run);
}
