#include "ProcessorFixture.h"
#include "RealtimeProbe.h"

#include "TestHome.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <mutex>
#include <thread>

// The probe itself must see what it is meant to catch, or the tests below prove nothing.
TEST (RealtimeProbe, SeesAllocationsFreesLocksAndWaits)
{
    if (! RealtimeProbe::isAvailable())
        GTEST_SKIP() << "the sanitizer runtime owns the allocator";

    juce::CriticalSection juceLock;
    std::mutex stdMutex;

    // Escaping each pointer keeps the compiler from eliding the allocation.
    [[maybe_unused]] static void* volatile sink = nullptr;

    RealtimeProbe probe;
    {
        std::vector<float> v (100);
        sink = v.data();
        juce::HeapBlock<float> block (100);
        sink = block.get();
        const auto text = juce::String (juce::Random::getSystemRandom().nextInt()) + " appended";
        sink = (void*) text.toRawUTF8();
    }
    const int allocations = probe.allocations();
    const int frees = probe.frees();
    {
        const juce::ScopedLock sl (juceLock);
        const std::lock_guard<std::mutex> lg (stdMutex);
    }
    std::this_thread::yield();

    EXPECT_GE (allocations, 3);
    EXPECT_GE (frees, 3);
    EXPECT_GE (probe.blockingCalls(), 3);
}

namespace
{
    struct alignas (64) Wide
    {
        float values[16];
    };

    constexpr std::align_val_t wideAlignment { alignof (Wide) };

    // Keeps the compiler from pairing an allocation with its release and eliding both.
    void* volatile heldBlock = nullptr;
} // namespace

// Each way memory goes back to the heap is seen on its own: the block is allocated before the
// probe is armed and released while it is.
TEST (RealtimeProbe, SeesEveryFormOfFree)
{
    if (! RealtimeProbe::isAvailable())
        GTEST_SKIP() << "the sanitizer runtime owns the allocator";

    struct Case
    {
        const char* what;
        void* (*allocate)();
        void (*release) (void*);
        int frees;
    };

    const Case cases[] {
        { "delete", []() -> void* { return new int (1); }, [] (void* p) { delete static_cast<int*> (p); }, 1 },
        { "delete[]", []() -> void* { return new int[8]; }, [] (void* p) { delete[] static_cast<int*> (p); }, 1 },
        { "delete, aligned", []() -> void* { return new Wide(); }, [] (void* p) { delete static_cast<Wide*> (p); }, 1 },
        { "delete[], aligned", []() -> void* { return new Wide[2]; }, [] (void* p) { delete[] static_cast<Wide*> (p); }, 1 },
        { "operator delete", [] { return ::operator new (16); }, [] (void* p) { ::operator delete (p); }, 1 },
        { "operator delete, sized", [] { return ::operator new (16); }, [] (void* p) { ::operator delete (p, 16); }, 1 },
        { "operator delete, nothrow", [] { return ::operator new (16); }, [] (void* p) { ::operator delete (p, std::nothrow); }, 1 },
        { "operator delete[], sized", [] { return ::operator new[] (16); }, [] (void* p) { ::operator delete[] (p, 16); }, 1 },
        { "operator delete[], nothrow", [] { return ::operator new[] (16); }, [] (void* p) { ::operator delete[] (p, std::nothrow); }, 1 },
        { "operator delete, aligned", [] { return ::operator new (64, wideAlignment); },
          [] (void* p) { ::operator delete (p, wideAlignment); }, 1 },
        { "operator delete, sized and aligned", [] { return ::operator new (64, wideAlignment); },
          [] (void* p) { ::operator delete (p, 64, wideAlignment); }, 1 },
        { "operator delete, aligned and nothrow", [] { return ::operator new (64, wideAlignment); },
          [] (void* p) { ::operator delete (p, wideAlignment, std::nothrow); }, 1 },
        { "operator delete[], sized and aligned", [] { return ::operator new[] (64, wideAlignment); },
          [] (void* p) { ::operator delete[] (p, 64, wideAlignment); }, 1 },
        { "free", [] { return std::malloc (16); }, [] (void* p) { std::free (p); }, 1 },
        { "free after calloc", [] { return std::calloc (4, 4); }, [] (void* p) { std::free (p); }, 1 },
        { "free of null", []() -> void* { return nullptr; }, [] (void* p) { std::free (p); }, 0 },
        { "delete of null", []() -> void* { return nullptr; }, [] (void* p) { ::operator delete (p); }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        heldBlock = c.allocate();

        RealtimeProbe probe;
        c.release (heldBlock);

        EXPECT_EQ (probe.frees(), c.frees);
        EXPECT_EQ (probe.allocations(), 0);
    }
}

class ProcessBlockRealtimeTest : public ProcessorFixture,
                                 public ::testing::WithParamInterface<const char*>
{
};

// Every block is processed once before the probe is armed, so that first-use initialisation
// of statics is not counted; from then on processBlock must neither allocate, free nor block.
TEST_P (ProcessBlockRealtimeTest, ProcessBlockNeitherAllocatesFreesNorBlocks)
{
    if (! RealtimeProbe::isAvailable())
        GTEST_SKIP() << "the sanitizer runtime owns the allocator";

    applySettings (GetParam());
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 5000);
    juce::MidiBuffer midi;

    for (int round = 0; round < 3; ++round)
    {
        fillWithNoise (buffer, round);
        processor.processBlock (buffer, midi);
        // A settings change forces the auto-gain estimate to run inside the next block; the
        // last block's input reaches the float range's ends, which the engine limits.
        setPlain ("a_drive", 20.0f + 10.0f * (float) round);
        fillWithNoise (buffer, round + 10, round == 2 ? std::numeric_limits<float>::max() : 0.5f);

        RealtimeProbe probe;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (probe.allocations(), 0) << GetParam();
        EXPECT_EQ (probe.frees(), 0) << GetParam();
        EXPECT_EQ (probe.blockingCalls(), 0) << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P (EveryType, ProcessBlockRealtimeTest,
                          ::testing::Values ("default", "a_type=0 b_on=1", "a_type=1 b_on=1", "a_type=2 b_on=1",
                                             "a_type=3 b_on=1", "a_type=4 b_on=1", "a_type=5 b_on=1", "a_type=6 b_on=1",
                                             "a_type=7 b_on=1", "routing=1 b_on=1", "autogain=0 vocalsafe=0 dynamic=100"));
TEST_F (ProcessorFixture, ProcessBlockFlushesDenormalsAndRestoresTheFloatingPointMode)
{
    // With mix 0 the output is the delayed input times 1; only denormals-are-zero makes a
    // denormal input come out as 0.
    setPlain ("mix", 0.0f);
    processor.prepareToPlay (48000.0, 512);

    const float denormal = std::numeric_limits<float>::denorm_min() * 1000.0f;
    ASSERT_GT (denormal, 0.0f);
    ASSERT_LT (denormal, std::numeric_limits<float>::min());

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 2; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), denormal, 512);

        processor.processBlock (buffer, midi);
    }

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.0f) << i;

    // The caller's mode is back: denormals survive arithmetic again outside the call.
    volatile float tiny = denormal;
    EXPECT_GT (tiny * 1.0f, 0.0f);
}

// The editor reads the parameters and takes the held peaks on the message thread while blocks
// run: nothing it does may make the audio thread allocate or wait. Under the sanitizers the
// probe counts nothing, but the threads still run for the thread sanitizer to watch.
TEST_F (ProcessorFixture, ProcessBlockStaysRealtimeSafeWithTheEditorOpen)
{
    zavtest::TestHome home;
    setPlain ("b_on", 1.0f);
    processor.prepareToPlay (48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    fillWithNoise (buffer, 1);
    processor.processBlock (buffer, midi);

    std::atomic<bool> done { false };
    int allocations = 0, frees = 0, blockingCalls = 0;

    std::thread audio ([&] {
        RealtimeProbe probe;

        for (int block = 0; block < 400; ++block)
        {
            fillWithNoise (buffer, block);
            processor.processBlock (buffer, midi);
        }

        allocations = probe.allocations();
        frees = probe.frees();
        blockingCalls = probe.blockingCalls();
        done = true;
    });

    auto* timer = dynamic_cast<juce::Timer*> (editor.get());
    ASSERT_NE (timer, nullptr);
    juce::Image image (juce::Image::ARGB, 1100, 700, true);

    for (int tick = 0; ! done; ++tick)
    {
        timer->timerCallback();
        setPlain ("a_type", (float) (tick % 8));

        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
    }

    audio.join();

    if (RealtimeProbe::isAvailable())
    {
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (frees, 0);
        EXPECT_EQ (blockingCalls, 0);
    }
}
