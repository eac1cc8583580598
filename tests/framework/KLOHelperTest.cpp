// Placeholder formatting, enum parsing, random success bounds, fill ratios, angle fans and colours.
#include "framework/KLOHelper.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Random.h"

namespace KLOFramework {
namespace {

// Checks the KLOHelper functions for text, enums, chance, ratios, directions and colours. Sound
// has a gap between 1 and 7, so that a number inside the enum's span can still name no member. Its
// EnumNames table is what Format, EnumParse and EnumName use to get from values to names and back.
// The chance test draws from the shared generator and seeds it first, while the remaining tests
// depend on their arguments alone.
enum class Sound { Button = 0, PopupOpen = 1, Win = 7 };

}  // namespace
}  // namespace KLOFramework

// An explicit specialisation cannot be declared inside the unnamed namespace, so both namespaces
// are closed around it. It also has to come before the first use of EnumNames with Sound.
template <>
struct KLOFramework::EnumNames<KLOFramework::Sound> {
    using Sound = KLOFramework::Sound;
    static constexpr std::array<std::pair<Sound, std::string_view>, 3> entries{
        {{Sound::Button, "Button"}, {Sound::PopupOpen, "PopupOpen"}, {Sound::Win, "Win"}}};
};

namespace KLOFramework {
namespace {

TEST(KLOHelperTest, FormatReplacesPlaceholdersInOrder) {
    EXPECT_EQ(KLOHelper::Format("Watch {0} ads", 3), "Watch 3 ads");
    // A placeholder with no matching parameter stays in the text as it is.
    EXPECT_EQ(KLOHelper::Format("{0} and {1}", std::vector<std::string>{"a"}), "a and {1}");
    EXPECT_EQ(KLOHelper::Format("{0}{0}-{1}", "x", 2.5), "xx-2.5");
    EXPECT_EQ(KLOHelper::Format("{1} {0}", "b", "a"), "a b");
    // A value holding a later placeholder is replaced again when that placeholder comes.
    EXPECT_EQ(KLOHelper::Format("{0}", "{1}", "z"), "z");
    // ... but an earlier one is not: its turn has passed.
    EXPECT_EQ(KLOHelper::Format("{1}", "z", "{0}"), "{0}");
    // A value holding its own placeholder is not expanded forever.
    EXPECT_EQ(KLOHelper::Format("{0}|{0}", "{0}"), "{0}|{0}");
    // Only the exact text {0} is replaced. A format suffix or an inner space prevents the match,
    // and doubled braces are no escape: the inner {0} of {{0}} becomes 5 and the outer pair
    // remains.
    EXPECT_EQ(KLOHelper::Format("{0:N2} {{0}} { 0}", 5), "{0:N2} {5} { 0}");
    // Enums are written by their table name, floats in short form (0.1, not 0.100000001) and
    // booleans with a capital letter.
    EXPECT_EQ(KLOHelper::Format("Win {0} as {1}, {2}", Sound::Win, 0.1f, true), "Win Win as 0.1, True");
    EXPECT_EQ(KLOHelper::Format("no params"), "no params");
}

TEST(KLOHelperTest, EnumParseByNameOrNumber) {
    EXPECT_EQ(KLOHelper::EnumParse("PopupOpen", Sound::Button), Sound::PopupOpen);
    // Spaces around the name are ignored.
    EXPECT_EQ(KLOHelper::EnumParse(" Win ", Sound::Button), Sound::Win);
    EXPECT_EQ(KLOHelper::EnumParse("7", Sound::Button), Sound::Win);
    EXPECT_EQ(KLOHelper::EnumParse("popupopen", Sound::Win), Sound::Win) << "names are case-sensitive";
    // 3 lies between PopupOpen and Win but has no entry, so the fallback is returned and not a
    // cast of the number.
    EXPECT_EQ(KLOHelper::EnumParse("3", Sound::Win), Sound::Win) << "a number that names no member";
    EXPECT_EQ(KLOHelper::EnumParse("", Sound::Win), Sound::Win);
    EXPECT_EQ(KLOHelper::EnumParse("1x", Sound::Win), Sound::Win);
    EXPECT_EQ(KLOHelper::EnumName(Sound::PopupOpen), "PopupOpen");
    // A value without an entry is written as its number.
    EXPECT_EQ(KLOHelper::EnumName(static_cast<Sound>(42)), "42");
}

TEST(KLOHelperTest, RandomSuccessBounds) {
    engine::Random::Global().Seed(7);
    int thirty = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FALSE(KLOHelper::RandomSuccess(0));
        EXPECT_FALSE(KLOHelper::RandomSuccess(-5));
        EXPECT_TRUE(KLOHelper::RandomSuccess(100));
        EXPECT_TRUE(KLOHelper::RandomSuccess(250));
        // The float is a percentage, not a fraction of 1. A true 0.99 % would succeed about 20
        // times in 2000 draws, so the expected result of none means that a chance below 1 acts as
        // 0.
        EXPECT_FALSE(KLOHelper::RandomSuccess(0.99f));
        EXPECT_TRUE(KLOHelper::RandomSuccess(100.f));
        if (KLOHelper::RandomSuccess(30)) ++thirty;
    }
    // 30 % of 2000 draws; the band is wide enough never to fail on a fair source and catches an off-by-one range.
    EXPECT_GT(thirty, 480);
    // The mean is 600 and the standard deviation about 20.5, so each limit is nearly six
    // deviations away.
    EXPECT_LT(thirty, 720);
}

TEST(KLOHelperTest, FillAmountAndRescale) {
    EXPECT_FLOAT_EQ(KLOHelper::GetFillAmount(5, 10, 0), 0.5f);
    EXPECT_FLOAT_EQ(KLOHelper::GetFillAmount(0, 10, 0.2f), 0.2f);
    // The default part is filled first and the ratio covers what is left: 0.2 + (1 - 0.2) * 5 / 10
    // = 0.6.
    EXPECT_FLOAT_EQ(KLOHelper::GetFillAmount(5, 10, 0.2f), 0.6f);
    EXPECT_FLOAT_EQ(KLOHelper::GetFillAmount(5, 10, 3.f), 1.f) << "the default part is clamped";
    EXPECT_FLOAT_EQ(KLOHelper::GetFillAmount(5, 10, -1.f), 0.5f);
    EXPECT_FLOAT_EQ(KLOHelper::GetFillAmount(20, 10, 0), 2.f) << "the ratio is not";
    // A maximum of 0 is not caught, so the float division 1 / 0 gives infinity and callers have to
    // handle it.
    EXPECT_TRUE(std::isinf(KLOHelper::GetFillAmount(1, 0, 0)));
    // Scales 100 by 5 / 10. The next case scales it by 20 / 10, so the result may exceed the
    // second argument.
    EXPECT_FLOAT_EQ(KLOHelper::ClampMax(10, 100, 5), 50.f);
    EXPECT_FLOAT_EQ(KLOHelper::ClampMax(10, 100, 20), 200.f);
}

// Compares each direction with the unit vector at the given angle, so it suits only fans built
// from a vector of length 1. z is not compared.
void ExpectAngles(const std::vector<engine::Vec3>& dirs, std::vector<float> degrees) {
    // ASSERT leaves only this helper, not the calling test; it keeps the loop from indexing past
    // the end of degrees.
    ASSERT_EQ(dirs.size(), degrees.size());
    for (size_t i = 0; i < dirs.size(); ++i) {
        float rad = degrees[i] * 3.14159265358979f / 180.f;
        EXPECT_NEAR(dirs[i].x, std::cos(rad), 1e-5f) << "direction " << i;
        EXPECT_NEAR(dirs[i].y, std::sin(rad), 1e-5f) << "direction " << i;
    }
}

TEST(KLOHelperTest, AngleFans) {
    const engine::Vec3 right{1, 0, 0};
    // The fan is centred on the input and includes both edges: the step is 90 / (3 - 1) = 45,
    // starting at -45.
    ExpectAngles(KLOHelper::RotateAngle(right, 90, 3), {-45, 0, 45});
    // With an even count no direction lies on the centre: the step is 90 / 3 = 30, which gives
    // -45, -15, 15 and 45.
    ExpectAngles(KLOHelper::RotateAngle(right, 90, 4), {-45, -15, 15, 45});
    ExpectAngles(KLOHelper::RotateAngle(right, 60, 2), {-30, 30});
    ExpectAngles(KLOHelper::RotateAngle(right, 120, 5), {-60, -30, 0, 30, 60});
    EXPECT_TRUE(KLOHelper::RotateAngle(right, 90, 0).empty());
    EXPECT_TRUE(KLOHelper::RotateAngle(right, 90, -2).empty());
    const engine::Vec3 up{0, 2, 5};
    auto one = KLOHelper::RotateAngle(up, 90, 1);
    ASSERT_EQ(one.size(), 1u);
    // One direction leaves no gap to divide the angle by, so the input comes back exactly, neither
    // turned to -45 nor normalised.
    EXPECT_EQ(one[0], up);
}

TEST(KLOHelperTest, RotateKeepsZAndTurnsCounterClockwise) {
    engine::Vec3 r = KLOHelper::RotateAngle(engine::Vec3{0, 2, 5}, 90);
    // A quarter turn takes (0, 2) to (-2, 0). The comparison has a tolerance because the cosine of
    // 90 degrees is not exactly 0 in floating point.
    EXPECT_NEAR(r.x, -2.f, 1e-6f);
    EXPECT_NEAR(r.y, 0.f, 1e-6f);
    EXPECT_EQ(r.z, 5.f);
}

TEST(KLOHelperTest, ColorParse) {
    EXPECT_EQ(KLOHelper::ColorParse("#FF0000"), engine::Color::FromRGBA8(255, 0, 0));
    EXPECT_EQ(KLOHelper::ColorParse("#00ff0080"), engine::Color::FromRGBA8(0, 255, 0, 128));
    // Each digit of the short form is doubled: f becomes ff = 255, 8 becomes 88 = 136 and 0
    // becomes 00.
    EXPECT_EQ(KLOHelper::ColorParse("#f80"), engine::Color::FromRGBA8(255, 136, 0));
    EXPECT_EQ(KLOHelper::ColorParse("#f808"), engine::Color::FromRGBA8(255, 136, 0, 136));
    EXPECT_EQ(KLOHelper::ColorParse("yellow"), engine::Color::FromRGBA8(255, 255, 0));
    // Covers digit counts other than 3, 4, 6 and 8, digits that are not hexadecimal, an unknown
    // name, and valid digits without the leading #.
    for (const char* bad : {"", "#", "#12", "#12345", "#gg0000", "notacolour", "FF0000"})
        EXPECT_EQ(KLOHelper::ColorParse(bad), engine::Color::White()) << bad;
}

}  // namespace
}  // namespace KLOFramework
