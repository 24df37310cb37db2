/*
 * Checks how the Java bridge behaves where no Java side is available: calls return the default
 * value of the requested type, and a warning is logged once per class or interface name. The names
 * already warned about are kept in the bridge rather than in the objects, so they outlast each
 * object until Reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/AndroidJavaObject.h"
#include "engine/platform/AndroidJavaProxy.h"

using namespace eng;

namespace {

struct Listener : AndroidJavaProxy {
    Listener() : AndroidJavaProxy("com.test.Plugin$Listener") {}
};

TEST(AndroidBridge, EveryCallAnswersNotAvailableWithDefaults) {
    LogCapture log;
    EXPECT_FALSE(AndroidBridge::isAvailable());

    AndroidJavaObject plugin("com.test.Plugin");
    EXPECT_FALSE(plugin.isAvailable());
    EXPECT_EQ(plugin.className(), "com.test.Plugin");
    EXPECT_EQ(plugin.Call<std::string>("getLocale"), "");
    EXPECT_EQ(plugin.Call<int>("getMaxFps", 1, 2.5f), 0);
    EXPECT_FALSE(plugin.Call<bool>("hasPermission", std::string("storage")));
    EXPECT_EQ(plugin.Get<float>("scale"), 0.0f);
    plugin.Call("showToast", "hello"); // void form
    plugin.Set("scale", 2.0f);

    AndroidJavaClass player("com.test.Player");
    // The object handed back is an unavailable handle. It adds no warning of its own, as the total
    // of three below shows, and it can still be passed as an argument.
    AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
    EXPECT_FALSE(activity.isAvailable());
    EXPECT_EQ(player.CallStatic<long long>("now"), 0);

    Listener listener;
    EXPECT_FALSE(listener.isAvailable());
    EXPECT_EQ(listener.javaInterface(), "com.test.Plugin$Listener");
    plugin.Call("setActivity", activity);
    plugin.Call("setListener", &listener);
    plugin.Dispose();
    EXPECT_FALSE(plugin.isAvailable());

    // One warning per name made: the plugin class, the player class, the interface.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Equals the warning count, so the calls, the setters and Dispose logged nothing at any other
    // level.
    EXPECT_EQ(log.Entries().size(), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "com.test.Plugin"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "com.test.Player"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "com.test.Plugin$Listener"));
}

TEST(AndroidBridge, EachNameWarnsOnlyOnceUntilReset) {
    LogCapture log;
    // Three rounds make nine objects but use two names, so two warnings are expected. Different
    // constructor arguments do not make a name new.
    for (int i = 0; i < 3; ++i) {
        AndroidJavaObject object("com.test.Util", i);
        AndroidJavaClass cls("com.test.Util");
        Listener proxy;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "the class (as object and as class) and the interface";
    AndroidJavaObject other("com.test.Other");
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);

    // Forgets the names already warned about, so "com.test.Util" warns again and the count goes
    // from 3 to 4.
    AndroidBridge::Reset();
    AndroidJavaObject again("com.test.Util");
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
}

TEST(AndroidBridge, NullHandleIsQuiet) {
    LogCapture log;
    // A handle made without a class name has nothing to warn about, so even a call on it returns
    // the default silently.
    AndroidJavaObject none;
    EXPECT_FALSE(none.isAvailable());
    EXPECT_EQ(none.Call<std::string>("toString"), "");
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
