/*
 * Checks how CModelStore spreads a model over the image, material and mesh stores and takes it out
 * again. Adding turns the model's own indices into resource ids and fills the list of parts;
 * releasing removes the resources and forgets the path. A recording listener on the notifier shows
 * the order of both, which matters because a listener may look up what a resource refers to.
 */
#include "resource/core/CModelStore.h"

#include "resource/core/CResourceNotifier.h"
#include "resource/core/RecordingListener.h"
#include "resource/core/SResourceStores.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using resource_testing::Notification;
using resource_testing::RecordingListener;
using testing_support::ScopedTempDir;

namespace {

// Two parts with a material each; the first material uses both images, the second none.
SModelResources twoPartModel() {
    SModelResources model;
    model.images = {SImageData{{1}, 1, 1, EColorFormat::R}, SImageData{{2}, 1, 1, EColorFormat::R}};
    // The numbers are positions in images above, and -1 means no image.
    model.materials = {SModelMaterialImages{0, 1, -1, -1, -1}, SModelMaterialImages{}};
    model.meshes = {SMeshData{{0, 0, 0}, {}, {}, {}, EPrimitiveType::Triangle},
                    SMeshData{{1, 1, 1}, {}, {}, {}, EPrimitiveType::Triangle}};
    // Crossed on purpose: part 0 has material 1 and part 1 has material 0, so pairing them by
    // position would be noticed.
    model.partMaterials = {1, 0};
    model.imageFiles = {"model/a.png"};
    return model;
}

Notification notice(EResourceType type, ResourceId id, EResourceEvent event) {
    return {type, id, event, nullptr};
}

class CModelStoreTest : public ::testing::Test {
protected:
    // The listener is added before the model so that it hears the creations. They are then set
    // aside and the record cleared, which leaves later tests with just their own notices.
    void SetUp() override {
        dir.writeFile("model/m.obj", "v 0 0 0\n");
        notifier.add(&listener);
        models.add("model/m.obj", twoPartModel(), parts);
        heardWhenAdded = listener.notifications;
        listener.notifications.clear();
    }

    ScopedTempDir dir;
    // The stores come before the notifier and the model store, because members are built in
    // declaration order and both are given references to what precedes them.
    SResourceStores stores;
    // Without a manager: the notices name none.
    CResourceNotifier notifier{nullptr, stores};
    const SLogSite site = LOG_SITE("CModelStoreTest");
    const SResourceLogSites sites{site, site, site, site, site, site, site};
    CModelStore models{stores, notifier, sites};
    RecordingListener listener;
    std::vector<SModelPartResource> parts;
    std::vector<Notification> heardWhenAdded;
};

} // namespace

TEST_F(CModelStoreTest, StoresImagesBeforeTheMaterialsThatNameThemAndMaterialsBeforeTheParts) {
    const EResourceEvent created = EResourceEvent::Created;
    EXPECT_EQ(heardWhenAdded,
              (std::vector<Notification>{
                  notice(EResourceType::Image, 0, created), notice(EResourceType::Image, 1, created),
                  notice(EResourceType::Material, 0, created), notice(EResourceType::Material, 1, created),
                  notice(EResourceType::Mesh, 0, created), notice(EResourceType::Mesh, 1, created)}));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].mesh, 0);
    EXPECT_EQ(parts[0].material, 1);
    EXPECT_EQ(parts[1].material, 0);
    ASSERT_NE(stores.materials.find(0), nullptr);
    // The stores started empty, so ids equal the model's own indices here. The extra parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_TRUE((*stores.materials.find(0) == SMaterialData{0, 1, -1, -1, -1, -1}));
    EXPECT_EQ(stores.sourceFiles.files(), (std::vector<std::string>{"model/m.obj", "model/a.png"}));
}

TEST_F(CModelStoreTest, FoundUnderAnotherSpellingUntilReleased) {
    std::vector<SModelPartResource> found;
    // The lookup is by file, not by text: a path with ./ in it finds the model added without it.
    ASSERT_TRUE(models.find("model/./m.obj", found));
    ASSERT_EQ(found.size(), parts.size());
    EXPECT_EQ(found[1].mesh, parts[1].mesh);

    models.release("model/m.obj");

    const EResourceEvent removed = EResourceEvent::Removed;
    // Users go before what they use: meshes, then materials, then images, so no remaining resource
    // names one already removed.
    EXPECT_EQ(listener.notifications,
              (std::vector<Notification>{
                  notice(EResourceType::Mesh, 0, removed), notice(EResourceType::Mesh, 1, removed),
                  notice(EResourceType::Material, 0, removed), notice(EResourceType::Material, 1, removed),
                  notice(EResourceType::Image, 0, removed), notice(EResourceType::Image, 1, removed)}));
    EXPECT_EQ(stores.meshes.find(0), nullptr);
    EXPECT_EQ(stores.materials.find(1), nullptr);
    EXPECT_EQ(stores.images.find(0), nullptr);
    EXPECT_FALSE(models.find("model/m.obj", found));
    EXPECT_FALSE(models.find("model/./m.obj", found));

    listener.notifications.clear();
    // A second release finds nothing under the path and must not announce a removal again.
    models.release("model/m.obj");
    EXPECT_TRUE(listener.notifications.empty());
}
