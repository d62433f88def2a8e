// Reads the VST3 module's factory directly, the first thing any host does with the bundle.
#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace
{
    using namespace Steinberg;

    std::string moduleBinary()
    {
        return std::string (ZAV_VST3_BUNDLE) + "/Contents/x86_64-linux/ZAV-VORN.so";
    }

    class Vst3ModuleTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // RTLD_NOW resolves undefined functions at load time, so a missing dependency fails
            // here with a dlerror() message instead of in a later call. RTLD_LOCAL keeps the
            // module's symbols out of later lookups by other libraries.
            handle = dlopen (moduleBinary().c_str(), RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE (handle, nullptr) << dlerror();

            moduleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
            moduleExit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit"));
            auto getFactory = reinterpret_cast<IPluginFactory* (*) ()> (dlsym (handle, "GetPluginFactory"));
            ASSERT_NE (moduleEntry, nullptr);
            ASSERT_NE (moduleExit, nullptr);
            ASSERT_NE (getFactory, nullptr);

            // The entry function receives the dlopen handle and must succeed before the factory is
            // requested.
            ASSERT_TRUE (moduleEntry (handle));
            factory = getFactory();
            ASSERT_NE (factory, nullptr);
        }

        // GoogleTest calls this even when a fatal assertion ended SetUp early, hence the null
        // checks. The order matters: the factory's code lives in the module, so it is released
        // first, then the exit function runs, and only then is the library unloaded.
        void TearDown() override
        {
            if (factory != nullptr)
                factory->release();

            if (moduleExit != nullptr)
                moduleExit();

            if (handle != nullptr)
                dlclose (handle);
        }

        void* handle = nullptr;
        bool (*moduleEntry) (void*) = nullptr;
        bool (*moduleExit)() = nullptr;
        IPluginFactory* factory = nullptr;
    };
} // namespace

TEST_F (Vst3ModuleTest, FactoryInformation)
{
    PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "DORVA");
    EXPECT_STREQ (info.url, "");
    EXPECT_STREQ (info.email, "");
    // Tests a single bit, so other factory flags may be set as well.
    EXPECT_NE (info.flags & PFactoryInfo::kUnicode, 0);
}

TEST_F (Vst3ModuleTest, ComponentAndControllerClasses)
{
    IPluginFactory2* factory2 = nullptr;
    // A successful queryInterface adds a reference, which the release() at the end of the test
    // gives back; the fixture's own factory reference is separate.
    ASSERT_EQ (factory->queryInterface (IPluginFactory2_iid, reinterpret_cast<void**> (&factory2)), kResultOk);
    ASSERT_NE (factory2, nullptr);
    ASSERT_EQ (factory2->countClasses(), 2);

    struct Expected
    {
        const char* category;
        TUID cid;
    };

    // Entries follow the factory's class index: the audio component at 0, the controller at 1.
    const Expected expected[] {
        { "Audio Module Class", INLINE_UID (0xabcdef01, 0x9182faeb, 0x44525641, 0x5A56524E) },
        { "Component Controller Class", INLINE_UID (0xabcdef01, 0x1234abcd, 0x44525641, 0x5A56524E) },
    };

    for (int i = 0; i < 2; ++i)
    {
        PClassInfo2 info;
        ASSERT_EQ (factory2->getClassInfo2 (i, &info), kResultOk);
        EXPECT_STREQ (info.category, expected[i].category);
        // Class IDs are 16 raw bytes that may contain zeros, so they are compared with memcmp, not
        // as strings.
        EXPECT_EQ (std::memcmp (info.cid, expected[i].cid, sizeof (TUID)), 0) << expected[i].category;
        EXPECT_STREQ (info.name, "ZAV-VORN");
        EXPECT_STREQ (info.vendor, "DORVA");
        EXPECT_STREQ (info.version, "1.0.0");
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.2");
        EXPECT_STREQ (info.subCategories, "Fx|Distortion");
        EXPECT_EQ (info.classFlags, 0u);
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
    }

    factory2->release();
}
