/*
 * Checks the static application state: pause changes passed on to behaviours, quit requests passed
 * on to the world, and platform facts that a test can replace. The state is shared by the whole
 * process, so a value set here stays until it is set again or Reset restores the defaults.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

using namespace eng;

namespace {

struct PauseListener : Behaviour {
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

TEST(Application, PauseAndResumeReachBehavioursOncePerChange) {
    auto* listener = GameObject::Create("listener")->AddComponent<PauseListener>();
    Application::NotifyPause(false); // already running
    Application::NotifyPause(true);
    Application::NotifyPause(true);
    EXPECT_TRUE(Application::isPaused());
    Application::NotifyPause(false);
    EXPECT_FALSE(Application::isPaused());
    // Four notifications contain two changes, running to paused and back, so the repeated values
    // are not passed on.
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
}

TEST(Application, QuitAsksTheWorldToStop) {
    EXPECT_FALSE(World::Get().quitRequested());
    Application::Quit();
    // A second request leaves the world's flag set and still counts, giving 2 below.
    Application::Quit();
    EXPECT_TRUE(World::Get().quitRequested());
    EXPECT_EQ(Application::quitRequests(), 2);
}

TEST(Application, DesktopFactsByDefaultAndSettableForTests) {
#ifdef NDEBUG
    // The default follows the build type: a build with NDEBUG reports itself as not being a
    // development build.
    EXPECT_FALSE(Application::isDevelopmentBuild());
#else
    EXPECT_TRUE(Application::isDevelopmentBuild());
#endif
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_TRUE(Application::isFocused());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(Application::version().empty());
    EXPECT_FALSE(Application::identifier().empty());

    Application::SetDevelopmentBuild(false);
    Application::SetPlatform(RuntimePlatform::Android);
    Application::SetVersion("2.3.1");
    Application::SetIdentifier("org.test.app");
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    // Opened addresses are collected in call order, so a test can check them.
    Application::OpenURL("https://example.org/a");
    Application::OpenURL("https://example.org/b");
    EXPECT_FALSE(Application::isDevelopmentBuild());
    // Follows from the platform set above; there is no separate setter call for it.
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_EQ(Application::version(), "2.3.1");
    EXPECT_EQ(Application::identifier(), "org.test.app");
    EXPECT_EQ(Application::openedURLs(), (std::vector<std::string>{"https://example.org/a", "https://example.org/b"}));

    // Brings back the defaults and also empties the list of opened addresses.
    Application::Reset();
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_TRUE(Application::openedURLs().empty());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

} // namespace
