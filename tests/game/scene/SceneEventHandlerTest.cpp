// Scene events: subscriber order, duplicates, removal, and changes made while a Send runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene/SceneEventHandler.h"

namespace {

// One log for all subscribers, free functions included, so the order of calls across different
// kinds of callback can be compared. Being global, it outlives each test and must be cleared in
// SetUp.
std::vector<std::string> g_calls;

void FreeA() { g_calls.push_back("free-a"); }
void FreeB() { g_calls.push_back("free-b"); }

// Two methods with different log entries let a test tell apart two subscriptions on the same
// object.
struct Listener {
    std::string name;
    void Heard() { g_calls.push_back(name); }
    void Other() { g_calls.push_back(name + "-other"); }
};

class SceneEventHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    SceneEventHandler handler;
};

TEST_F(SceneEventHandlerTest, SubscribersRunInTheOrderAdded) {
    Listener a{"A"}, b{"B"};
    // The braces pair an object with one of its methods. The listener is passed by address, so it
    // has to stay alive for as long as a Send may reach it.
    handler.EventReceived += {&a, &Listener::Heard};
    handler.EventReceived += {&b, &Listener::Heard};
    handler.EventReceived += FreeA;
    handler.Send();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B", "free-a"}));
}

TEST_F(SceneEventHandlerTest, ACallbackAddedTwiceRunsTwiceAndRemovingTakesItsLastOccurrence) {
    Listener a{"A"}, b{"B"};
    handler.EventReceived += {&a, &Listener::Heard};
    handler.EventReceived += {&b, &Listener::Heard};
    handler.EventReceived += {&a, &Listener::Heard};
    handler.EventReceived += {&b, &Listener::Heard};
    handler.Send();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B", "A", "B"}));

    g_calls.clear();
    // One removal takes one entry, searching from the end: A B A B becomes A B B. Taking the first
    // A instead would leave B A B.
    handler.EventReceived -= {&a, &Listener::Heard};
    handler.Send();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B", "B"}));
}

TEST_F(SceneEventHandlerTest, RemovalMatchesObjectAndMethodExactly) {
    Listener a{"A"}, b{"B"};
    handler.EventReceived += {&a, &Listener::Heard};
    handler.EventReceived += {&a, &Listener::Other};
    handler.EventReceived += FreeA;
    handler.EventReceived -= {&b, &Listener::Heard}; // another object
    handler.EventReceived -= FreeB;                  // another function
    handler.EventReceived -= {&a, &Listener::Heard};
    handler.Send();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A-other", "free-a"}));
    // Three were added and only one of the three removals matched, which leaves two.
    EXPECT_EQ(handler.EventReceived.count(), 2u);
}

TEST_F(SceneEventHandlerTest, KeyedCallbacksAreRemovedByTheirKey) {
    int keyA = 0, keyB = 0;
    // Lambdas cannot be compared with each other, so the address given as the first argument
    // identifies the callback. The value stored there does not matter; both are 0.
    handler.EventReceived += SceneEventHandler::EventHandler(&keyA, [] { g_calls.push_back("a"); });
    handler.EventReceived += SceneEventHandler::EventHandler(&keyB, [] { g_calls.push_back("b"); });
    // The empty lambda is never meant to run. It only completes the handler whose key is being
    // matched.
    handler.EventReceived -= SceneEventHandler::EventHandler(&keyA, [] {});
    handler.Send();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b"}));
}

TEST_F(SceneEventHandlerTest, ASendInProgressRunsOnTheListItBeganWith) {
    Listener late{"late"};
    Listener b{"B"};
    int key = 0;
    // The first subscriber removes the second and adds a third while the Send runs.
    handler.EventReceived += SceneEventHandler::EventHandler(&key, [&] {
        g_calls.push_back("first");
        // Both changes touch the subscriber list but not the running Send: B is still called
        // although already removed, and late has to wait for the next Send.
        handler.EventReceived -= {&b, &Listener::Heard};
        handler.EventReceived += {&late, &Listener::Heard};
    });
    handler.EventReceived += {&b, &Listener::Heard};
    handler.Send();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "B"}));

    g_calls.clear();
    // The list now holds the keyed callback and late. The keyed one is taken out first, or it
    // would run again and add late a second time.
    handler.EventReceived -= SceneEventHandler::EventHandler(&key, [] {});
    handler.Send();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late"}));
}

TEST_F(SceneEventHandlerTest, NothingHappensWithoutSubscribers) {
    handler.Send();
    // Removing from an empty list is allowed and has no effect; the count stays at 0 and does not
    // wrap round.
    handler.EventReceived -= FreeA;
    handler.Send();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(handler.EventReceived.count(), 0u);
}

} // namespace
