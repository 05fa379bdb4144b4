/*
 * Creates components by class id through IFXCreateComponent and checks result codes, reference
 * counts and behaviour through the interfaces returned. Each successful create or GetInterface
 * call gives the test a reference that it must release, and several tests use the count returned
 * by Release to prove that nothing else holds the object. The core services tests cover the object
 * before and after StartUp, then its forwarding reference with a recording fake as target. The
 * timer and language tools tests check state that lasts between calls on one object.
 */
#include "converters/w3d/core/CoreServicesLink.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/base/LanguageToolsInterface.h"
#include "converters/w3d/base/NameMapInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/base/TimerInterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr IFXGUID kUnknownId = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST(W3dRegistry, CreationResults) {
    // A null out pointer creates nothing (the registry is built all the same).
    EXPECT_EQ(IFXCreateComponent(CID_CIFXHashMap, IID_NameMapInterface, static_cast<void**>(nullptr)),
              IFX_E_INVALID_POINTER);

    // The address 0x1 is a marker that is never dereferenced. It makes a pointer the call left
    // alone distinguishable from one it set to null.
    BaseInterface* untouched = reinterpret_cast<BaseInterface*>(0x1);
    EXPECT_EQ(IFXCreateComponent(kUnknownId, IID_BaseInterface, &untouched), IFX_E_COMPONENT_NOT_REGISTERED);
    // A row with the stub factory: not supported, out pointer as it was.
    EXPECT_EQ(IFXCreateComponent(CID_CIFXModelLoader, IID_BaseInterface, &untouched), IFX_E_UNSUPPORTED);
    EXPECT_EQ(untouched, reinterpret_cast<BaseInterface*>(0x1));

    // An interface the component does not answer: null, and the object is gone again.
    TimerInterface* timer = reinterpret_cast<TimerInterface*>(0x1);
    // Here the object is created first and then asked for the interface, and that failed query
    // clears the pointer. The two failures above stop earlier and leave it as it was.
    EXPECT_EQ(IFXCreateComponent(CID_CIFXCoreServices, IID_TimerInterface, &timer), IFX_E_UNSUPPORTED);
    EXPECT_EQ(timer, nullptr);
}

TEST(W3dRegistry, ReferenceCountsAndFaces) {
    BaseInterface* base = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXHashMap, IID_BaseInterface, &base), IFX_OK);
    EXPECT_EQ(base->Retain(), 2u);
    NameMapInterface* map = nullptr;
    ASSERT_EQ(base->GetInterface(IID_NameMapInterface, reinterpret_cast<void**>(&map)), IFX_OK);
    EXPECT_EQ(static_cast<BaseInterface*>(map), base);
    // The count runs 1 after creation, 2 after Retain and 3 after GetInterface, so this release
    // returns 2. Both pointers refer to the same object and share the count.
    EXPECT_EQ(map->Release(), 2u);
    EXPECT_EQ(base->Release(), 1u);
    // A null out pointer is refused without taking a reference, as the next release still reaches
    // 0.
    EXPECT_EQ(base->GetInterface(IID_BaseInterface, nullptr), IFX_E_INVALID_POINTER);
    EXPECT_EQ(base->Release(), 0u);

    // The core services reference answers the base id with its second face,
    // and both faces share one count.
    CoreServicesLink* link = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXCoreServicesRef, IID_CoreServicesLink, &link), IFX_OK);
    BaseInterface* refBase = nullptr;
    CoreServicesInterface* refFace = nullptr;
    ASSERT_EQ(link->GetInterface(IID_BaseInterface, reinterpret_cast<void**>(&refBase)), IFX_OK);
    ASSERT_EQ(link->GetInterface(IID_CoreServicesInterface, reinterpret_cast<void**>(&refFace)), IFX_OK);
    // Casting to void pointers compares plain addresses, without the adjustment made when
    // converting between base classes. The base id is answered at the link's own address, while
    // the core services face lies elsewhere in the object.
    EXPECT_EQ(static_cast<void*>(refBase), static_cast<void*>(link));
    EXPECT_NE(static_cast<void*>(refFace), static_cast<void*>(link));
    // Creation and the two GetInterface calls make 3, so Retain through the other face gives 4.
    // After the paired release, the two face releases leave 1 for the link.
    EXPECT_EQ(refFace->Retain(), 4u);
    EXPECT_EQ(refFace->Release(), 3u);
    refBase->Release();
    refFace->Release();
    EXPECT_EQ(link->Release(), 0u);
}

TEST(W3dRegistry, LanguageToolsFactories) {
    LanguageToolsInterface* tools = nullptr;
    // The Moa factory hands out the language tools whatever id was asked for.
    ASSERT_EQ(IFXCreateComponent(CID_CIFXMoaLanguageTools, kUnknownId, &tools), IFX_OK);
    IFXLanguageRecord record;
    EXPECT_EQ(tools->GetSystemLanguage(&record), IFX_OK);
    EXPECT_EQ(record.kind, 0);
    EXPECT_EQ(record.value, 1033);
    EXPECT_EQ(tools->Release(), 0u);

    LanguageToolsInterface* other = reinterpret_cast<LanguageToolsInterface*>(0x1);
    // In contrast to the Moa factory, this one does check the requested id and sets the pointer to
    // null when it has no such interface.
    EXPECT_EQ(IFXCreateComponent(CID_CIFXLanguageTools, kUnknownId, &other), IFX_E_UNSUPPORTED);
    EXPECT_EQ(other, nullptr);
}

TEST(W3dCoreServices, BeforeAndAfterStartUp) {
    CoreServicesInterface* core = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXCoreServices, IID_CoreServicesInterface, &core), IFX_OK);
    void* out = nullptr;
    std::uint32_t flag = 0;
    EXPECT_EQ(core->GetSceneGraph(IID_SceneGraphInterface, &out), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(core->GetSceneGraph(IID_SceneGraphInterface, nullptr), IFX_E_NOT_INITIALIZED); // flag first
    EXPECT_EQ(core->GetCoreServicesRef(nullptr), IFX_E_INVALID_POINTER);                     // pointer first
    EXPECT_EQ(core->GetOptionFlag(&flag), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(core->SetOptionFlag(3), IFX_E_NOT_INITIALIZED);

    // Starting makes the scene graph with its eight palettes and defaults.
    EXPECT_EQ(core->StartUp(), IFX_OK);
    SceneGraphInterface* graph = nullptr;
    ASSERT_EQ(core->GetSceneGraph(IID_SceneGraphInterface, reinterpret_cast<void**>(&graph)), IFX_OK);
    // The order matters: entry 0 of palette i must carry name i, so palette 6 starts with "World".
    const char* defaults[8] = {"DefaultLight",   "DefaultMaterial",  "DefaultModel", "DefaultShader",
                               "DefaultTexture", "DefaultIFXMotion", "World",        "DefaultMotion"};
    for (std::uint32_t i = 0; i < 8; ++i) {
        PaletteInterface* palette = nullptr;
        ASSERT_EQ(graph->GetPalette(i, &palette), IFX_OK);
        IFXString name;
        EXPECT_EQ(palette->GetName(0, &name), IFX_OK);
        EXPECT_STREQ(name.Raw(), defaults[i]);
        BaseInterface* resource = nullptr;
        EXPECT_EQ(palette->GetResource(0, &resource), IFX_OK) << defaults[i];
        IFXRelease(resource);
        palette->Release();
    }
    graph->Release();
    CoreServicesInterface* ref = nullptr;
    EXPECT_EQ(core->GetCoreServicesRef(&ref), IFX_OK);
    EXPECT_NE(ref, nullptr);
    IFXRelease(ref);
    // Reaching 0 requires that every reference taken above was given back, and that the core
    // services reference does not keep its owner alive.
    EXPECT_EQ(core->Release(), 0u);
}

// Records what reaches it through the core services reference.
class FakeCoreServices : public CoreServicesInterface {
public:
    // The fake lives on the stack, so its count is a constant and nothing is ever deleted through
    // it.
    std::uint32_t Retain() override { return 1; }
    std::uint32_t Release() override { return 1; }
    IFXRESULT GetInterface(const IFXGUID&, void**) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT StartUp() override { return IFX_OK; }
    // Each getter returns a number of its own, from 11 to 16, so the result seen by the test tells
    // which method a forwarded call reached.
    IFXRESULT GetScheduler(const IFXGUID&, void**) override { return 11; }
    IFXRESULT GetSceneGraph(const IFXGUID&, void**) override { return 12; }
    IFXRESULT GetBlockQueue(const IFXGUID&, void**) override { return 13; }
    IFXRESULT GetImageTools(const IFXGUID&, void**) override { return 14; }
    IFXRESULT GetCoreServicesRef(CoreServicesInterface**) override { return 15; }
    IFXRESULT GetLanguageTools(const IFXGUID&, void**) override { return 16; }
    IFXRESULT GetOptionFlag(std::uint32_t* out) override {
        *out = flag;
        return IFX_OK;
    }
    IFXRESULT SetOptionFlag(std::uint32_t value) override {
        flag = value;
        return IFX_OK;
    }
    std::uint32_t flag = 1;
};

TEST(W3dCoreServices, ReferenceForwardsOnlyWhileItHasATarget) {
    CoreServicesLink* link = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXCoreServicesRef, IID_CoreServicesLink, &link), IFX_OK);
    CoreServicesInterface* ref = nullptr;
    ASSERT_EQ(link->GetInterface(IID_CoreServicesInterface, reinterpret_cast<void**>(&ref)), IFX_OK);
    void* out = nullptr;
    std::uint32_t flag = 0;
    EXPECT_EQ(ref->StartUp(), IFX_E_UNDEFINED);
    EXPECT_EQ(ref->GetSceneGraph(IID_SceneGraphInterface, &out), IFX_E_NOT_INITIALIZED);

    FakeCoreServices target;
    // The target is a local object, so the test detaches it with a null target before it goes out
    // of scope.
    EXPECT_EQ(link->SetTarget(&target), IFX_OK);
    EXPECT_EQ(ref->GetScheduler(IID_BaseInterface, &out), 11);
    EXPECT_EQ(ref->GetSceneGraph(IID_BaseInterface, &out), 12);
    EXPECT_EQ(ref->GetLanguageTools(IID_BaseInterface, &out), 16);
    EXPECT_EQ(ref->SetOptionFlag(7), IFX_OK);
    EXPECT_EQ(ref->GetOptionFlag(&flag), IFX_OK);
    EXPECT_EQ(flag, 7u);
    // StartUp is not forwarded: the fake would have returned IFX_OK, but the answer is the same as
    // without a target.
    EXPECT_EQ(ref->StartUp(), IFX_E_UNDEFINED);

    link->SetTarget(nullptr);
    EXPECT_EQ(ref->GetOptionFlag(&flag), IFX_E_NOT_INITIALIZED);
    ref->Release();
    link->Release();
}

TEST(W3dTimer, OneTimerObjectAndItsRules) {
    TimerInterface* a = nullptr;
    TimerInterface* b = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXPerformanceTimer, IID_TimerInterface, &a), IFX_OK);
    ASSERT_EQ(IFXCreateComponent(CID_CIFXPerformanceTimer, IID_TimerInterface, &b), IFX_OK);
    // Both create calls return the same object but each adds a reference, so it takes both
    // releases below to reach 0.
    EXPECT_EQ(a, b);

    // The value 99 cannot be mistaken for the expected 0, so the check proves that GetElapsed
    // writes its result.
    std::uint32_t elapsed = 99;
    EXPECT_EQ(a->StopTimer(5), IFX_OK); // never started: elapsed 0
    EXPECT_EQ(a->GetElapsed(5, &elapsed), IFX_OK);
    EXPECT_EQ(elapsed, 0u);

    EXPECT_EQ(a->StartTimer(127), IFX_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::uint32_t first = 0, second = 0, stopped = 0;
    EXPECT_EQ(a->GetElapsed(127, &first), IFX_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(a->GetElapsed(127, &second), IFX_OK); // still running
    // Elapsed time is in milliseconds, and sleep_for waits at least as long as asked, so 20 is a
    // firm lower limit. No upper limit is tested, because a busy machine may sleep longer.
    EXPECT_GE(first, 20u);
    EXPECT_GT(second, first);
    EXPECT_EQ(a->StopTimer(127), IFX_OK);
    EXPECT_EQ(a->GetElapsed(127, &stopped), IFX_OK);
    EXPECT_GE(stopped, second);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(a->GetElapsed(127, &elapsed), IFX_OK);
    // Once stopped, the value is frozen: another 5 ms of sleep must not change it.
    EXPECT_EQ(elapsed, stopped);

    b->Release();
    EXPECT_EQ(a->Release(), 0u);
    // A new one is made once the last is gone.
    ASSERT_EQ(IFXCreateComponent(CID_CIFXPerformanceTimer, IID_TimerInterface, &a), IFX_OK);
    EXPECT_EQ(a->GetElapsed(127, &elapsed), IFX_OK);
    // Timer 127 held a value in the previous object, so 0 shows that a new object starts with
    // clean timers.
    EXPECT_EQ(elapsed, 0u);
    a->Release();
}

TEST(W3dLanguageTools, ConvertText) {
    LanguageToolsInterface* tools = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXLanguageTools, IID_LanguageToolsInterface, &tools), IFX_OK);
    IFXLanguageRecord source;
    ASSERT_EQ(tools->GetSourceLanguage(&source), IFX_OK);
    EXPECT_EQ(source.kind, 0); // Japanese (932) at construction
    EXPECT_EQ(source.value, 932);

    // The literal is split because b is a hexadecimal digit, and the escape \x8A would otherwise
    // run on and take it in.
    const IFXString mac("a\x8A"
                        "b\xFF");
    struct Case {
        IFXLanguageRecord source;
        const char* expected;
    } cases[] = {
        {{1, 0},
         "a\xE4"
         "b\xB9"},           // Mac Roman source, Roman system: bytes mapped
        {{0, 1033}, "kept"}, // same kind as the system: target left as it was
        {{0, 1041},
         "a\x8A"
         "b\xFF"}, // a Japanese source: copied unchanged
        {{1, 25},
         "a\x8A"
         "b\xFF"}, // a non-Roman script code
    };
    for (const Case& c : cases) {
        IFXString target("kept");
        // ConvertText has no language argument; it uses the source language stored in the tools
        // object, so this must be set before each conversion.
        ASSERT_EQ(tools->SetSourceLanguage(&c.source), IFX_OK);
        // Any result that is not negative is accepted, which covers the case that leaves the
        // target alone. The text decides: "kept" is put in afresh for each case, so an untouched
        // target can be told from a copied one.
        EXPECT_GE(tools->ConvertText(&mac, &target), 0);
        EXPECT_STREQ(target.Raw(), c.expected) << int(c.source.kind) << " " << c.source.value;
    }
    EXPECT_EQ(tools->SetSourceLanguage(nullptr), IFX_E_INVALID_POINTER);
    EXPECT_EQ(tools->GetSystemLanguage(nullptr), IFX_E_INVALID_POINTER);
    tools->Release();
}

} // namespace
