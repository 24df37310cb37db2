/*
 * Gives code that builds paths, reads device settings or handles metadata one spelling for each
 * name. Several of these strings end up on disk or in the settings store, so changing one means
 * data kept under the old name is no longer found.
 */
#pragma once
// The cloud save package's fixed names: folders, device settings keys,
// metadata and preference keys.
namespace CorvaneCommon::Cloud::CloudConstant {

inline constexpr const char* CLOUD_PERSISTENT_FOLDER = "CloudSave";
inline constexpr const char* CLOUD_CACHE_FOLDER = "CloudSaveCache";
inline constexpr const char* PREFERENCES_FOLDER = "Preferences";
inline constexpr const char* PREFERENCE_FILE_NAME = "Preferences.dat";
// AccountFolderName hashes an account id equal to this name, so such an account does not land in
// the shared folder.
inline constexpr const char* DEFAULT_ACCOUNT_FOLDER = "Default";
inline constexpr const char* CURRENT_ACCOUNT_KEY = "CURRENT_ACCOUNT_KEY";
inline constexpr const char* DEFAULT_ACCOUNT_KEY = "DEFAULT_ACCOUNT_KEY";
inline constexpr const char* CLOUD_SPECIAL_FETCH_ALL_KEY = "SPECIAL_FETCH_ALL_KEY";
inline constexpr const char* CLOUD_RECORDTAG_TIME_STAMP_FORMAT = "dd-MM-yyyy HH:mm:ss";
inline constexpr const char* VERSION_KEY = "Version";
inline constexpr const char* TIME_STAMP_KEY = "TimeStamp";
inline constexpr const char* DEVICE_UNIQUE_ID_KEY = "DeviceUniqueIdentifier";
inline constexpr const char* SAVE_SLOT_ID = "SaveSlot";
inline constexpr const char* NUMBER_OF_SAVE_SLOTS_KEY = "NUMBER_OF_SAVE_SLOTS";
inline constexpr const char* ACTIVE_SLOT_KEY = "ActiveSlot";

} // namespace CorvaneCommon::Cloud::CloudConstant
