// The table registry: one table per exact class, loaded in registration order.
#include "framework/config/ConfigManagerBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KLOFramework::Config {
namespace {

// Checks that the config registry holds one table for each exact class and loads the tables in the
// order they were registered. The tables do nothing but append their name to this shared list, so
// the list records the order of the Load calls. Since it is static, a test that reads it has to
// clear it first.
std::vector<std::string>& LoadOrder() {
    static std::vector<std::string> order;
    return order;
}

class TableA : public IConfigs {
public:
    void Load() override { LoadOrder().push_back("A"); }
};
class TableB : public IConfigs {
public:
    void Load() override { LoadOrder().push_back("B"); }
};
// Derives from TableA to show that the registry does not accept a subclass where its base is asked
// for.
class TableA2 : public TableA {
public:
    void Load() override { LoadOrder().push_back("A2"); }
};

class Manager : public ConfigManagerBase {
public:
    TableA* a = nullptr;
    TableB* b = nullptr;
    TableA2* a2 = nullptr;

    // The order differs from that of the fields, so the test can tell them apart. LoadConfigs
    // comes last because it loads what has been registered so far.
    void Init() {
        Register(b);
        Register(a2);
        Register(a);
        LoadConfigs();
    }
    using ConfigManagerBase::ConfigCount;
    using ConfigManagerBase::Register;
};

TEST(ConfigManagerBaseTest, RegistersEachExactClassOnceAndLoadsInOrder) {
    LoadOrder().clear();
    Manager m;
    m.Init();
    EXPECT_EQ(LoadOrder(), (std::vector<std::string>{"B", "A2", "A"}));
    EXPECT_EQ(m.GetConfig<TableA>(), m.a) << "a subclass does not count as its base";
    EXPECT_EQ(m.GetConfig<TableA2>(), m.a2);
    EXPECT_NE(static_cast<TableA*>(m.a2), m.a);

    TableB* again = nullptr;
    // A second Register of the same class creates nothing: it points `again` at the existing table
    // and returns that one, so the count stays 3.
    EXPECT_EQ(&m.Register(again), m.b);
    EXPECT_EQ(again, m.b);
    EXPECT_EQ(m.ConfigCount(), 3);
}

TEST(ConfigManagerBaseTest, UnregisteredClassGivesNothing) {
    Manager m;
    EXPECT_EQ(m.GetConfig<TableA>(), nullptr);
}

}  // namespace
}  // namespace KLOFramework::Config
