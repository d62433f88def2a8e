/*
 * Checks the colour table picked by the global zav::lightTheme flag and the pair of accent colours
 * that can be changed at run time. Each palette test sets or relies on the flag, calls
 * currentPalette() and compares the result with literal ARGB values, so an edit to a palette entry
 * must be repeated in the tables here. The flag and the accents are shared state that the tests
 * write to.
 */
#include "UiKitFixture.h"

#include "ui-kit/Palette.h"

namespace
{
    using zavtest::UiKitTest;

    const juce::uint32 lightTable[13] = { 0xff121826, 0xff667085, 0xff9aa3b5, 0xffd6dce8, 0xffffffff, 0xfff5f7fc, 0xfff3f5fa,
                                          0x13141e46, 0xffdde2ec, 0xffeef1f7, 0xffe7ebf3, 0xffc6cdda, 0xffdfe4ed };
    const juce::uint32 darkTable[13] = { 0xffe9eef8, 0xff7c879a, 0xff4a5568, 0xff1c2432, 0xff10151f, 0xff0a0d14, 0xff05080d,
                                         0x0effffff, 0xff1a2230, 0xff0b1018, 0xff070a10, 0xff2b3546, 0xff151c28 };
} // namespace

TEST_F (UiKitTest, PaletteFollowsTheThemeFlag)
{
    for (const bool light : { false, true })
    {
        zav::lightTheme = light;
        const auto& table = light ? lightTable : darkTable;
        const auto& palette = zav::currentPalette();

        for (size_t i = 0; i < palette.size(); ++i)
            EXPECT_EQ (palette[i].getARGB(), table[i]) << (light ? "light" : "dark") << " entry " << i;
    }
}

TEST_F (UiKitTest, PaletteTakenBeforeASwitchKeepsItsColours)
{
    // Nothing sets the flag before this call, so the test needs it to start out false. Both
    // references are read after the switch, which shows that the first still refers to the dark
    // colours.
    const auto& dark = zav::currentPalette();
    zav::lightTheme = true;
    const auto& light = zav::currentPalette();

    EXPECT_EQ (dark[0].getARGB(), 0xffe9eef8u);
    EXPECT_EQ (light[0].getARGB(), 0xff121826u);
    EXPECT_NE (&dark, &light);
}

TEST_F (UiKitTest, OnlyTheScreenGridIsTranslucent)
{
    for (const bool light : { false, true })
    {
        zav::lightTheme = light;
        const auto& palette = zav::currentPalette();

        // Entry 7 is the one exempt from full opacity.
        for (size_t i = 0; i < palette.size(); ++i)
            EXPECT_TRUE (i == 7 || palette[i].getAlpha() == 0xff) << "entry " << i;

        EXPECT_EQ (palette[zav::screenGrid].getAlpha(), light ? 0x13 : 0x0e);
    }
}

TEST_F (UiKitTest, AccentsStartAtTheDefaultsAndKeepWhatIsWritten)
{
    // These reads must precede the writes below, because accentColours() hands out the shared
    // object itself.
    EXPECT_EQ (zav::accentColours().accent0.getARGB(), 0xff24c9ffu);
    EXPECT_EQ (zav::accentColours().accent1.getARGB(), 0xffb46bffu);

    zav::accentColours().accent0 = juce::Colour (0xffff3d2e);
    zav::accentColours().accent1 = juce::Colour (0xffffc23a);

    EXPECT_EQ (zav::accentColours().accent0.getARGB(), 0xffff3d2eu);
    EXPECT_EQ (zav::accentColours().accent1.getARGB(), 0xffffc23au);
}
