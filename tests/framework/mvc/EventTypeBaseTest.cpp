// Event identities from MD5: known values, equality by uId only, ordering and the hash.
#include "framework/mvc/EventTypeBase.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace KLOFramework::MVC {
namespace {

TEST(EventTypeBaseTest, KnownIdentities) {
    EXPECT_EQ(EventTypeBase("AppBase.UpdateEvent").uId(), 930719941u);
    EXPECT_EQ(EventTypeBase("Notify").uId(), 1626208682u);
    // MD5("") starts d4 1d 8c d9.
    EXPECT_EQ(EventTypeBase("").uId(), 0xd98c1dd4u);
    EXPECT_EQ(EventTypeBase("Notify").name(), "Notify");
    // Identities the game's models announce on; saved nowhere, but they must not move between builds.
    EXPECT_EQ(EventTypeBase("PetModel.dataChanged").uId(), 0x07b38d59u);
    EXPECT_EQ(EventTypeBase("FactoryModel.dataChanged").uId(), 0x9fa0269bu);
    // UTF-8 bytes as given.
    EXPECT_EQ(EventTypeBase("\xc3\xbc-Ereignis").uId(), 0x8d697277u);
}

TEST(EventTypeBaseTest, DefaultHasNoIdentity) {
    EventTypeBase none;
    EXPECT_EQ(none.uId(), 0u);
    EXPECT_EQ(none.name(), "");
    EXPECT_NE(none, EventTypeBase(""));
}

TEST(EventTypeBaseTest, EqualityAndOrderLookAtUIdOnly) {
    EventTypeBase a("PetModel.dataChanged"), b("PetModel.dataChanged"), c("CurrencyModel.dataChanged");
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c);
    EXPECT_EQ(a.CompareTo(b), 0);
    EXPECT_EQ(a.CompareTo(c), a.uId() < c.uId() ? -1 : 1);
    EXPECT_EQ(c.CompareTo(a), -a.CompareTo(c));
    EXPECT_EQ(a < c, a.uId() < c.uId());
}

TEST(EventTypeBaseTest, HashIsSignedUIdPlusConstantWrapping) {
    EventTypeBase update("AppBase.UpdateEvent");
    EXPECT_EQ(update.GetHashCode(), 930719941 + 29111998);
    EXPECT_EQ(EventTypeBase().GetHashCode(), 29111998);
    // A uId above INT32_MAX reads negative before the constant is added.
    EventTypeBase empty("");
    EXPECT_EQ(empty.GetHashCode(), static_cast<int32_t>(0xd98c1dd4u - 0x100000000LL + 29111998));
}

TEST(EventTypeBaseTest, EqualUIdsShareOneMapEntry) {
    std::unordered_map<EventTypeBase, int> map;
    map[EventTypeBase("Notify")] = 1;
    map[EventTypeBase("Notify")] += 1;
    map[EventTypeBase("AppBase.UpdateEvent")] = 5;
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map[EventTypeBase("Notify")], 2);
}

}  // namespace
}  // namespace KLOFramework::MVC
