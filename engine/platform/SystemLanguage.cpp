/*
 * Gives the SystemLanguage values their text names. The table pairs each name with its value and
 * goes to the enum registration macro, and ToString asks EnumName for the name of a value.
 * Platform.cpp produces these values from locale codes, and nothing here deals with codes or
 * cultures.
 */
#include "engine/platform/SystemLanguage.h"

#include "engine/reflect/Enum.h"

namespace eng {

using L = SystemLanguage;
// The names are plain strings, so renaming an enumerator does not change its text; both halves of
// a row have to be edited together. Chinese has three separate rows, because a locale without a
// known territory gives plain Chinese. SerboCroatian is a single row although Platform.cpp maps
// "sr", "hr", "bs" and "sh" to it, so the name does not tell which code it came from. Unknown has
// a row too, so a failed lookup is a named value like the others.
ENG_REGISTER_ENUM(SystemLanguage, {{"Afrikaans", L::Afrikaans},
                                   {"Arabic", L::Arabic},
                                   {"Basque", L::Basque},
                                   {"Belarusian", L::Belarusian},
                                   {"Bulgarian", L::Bulgarian},
                                   {"Catalan", L::Catalan},
                                   {"Chinese", L::Chinese},
                                   {"Czech", L::Czech},
                                   {"Danish", L::Danish},
                                   {"Dutch", L::Dutch},
                                   {"English", L::English},
                                   {"Estonian", L::Estonian},
                                   {"Faroese", L::Faroese},
                                   {"Finnish", L::Finnish},
                                   {"French", L::French},
                                   {"German", L::German},
                                   {"Greek", L::Greek},
                                   {"Hebrew", L::Hebrew},
                                   {"Hungarian", L::Hungarian},
                                   {"Icelandic", L::Icelandic},
                                   {"Indonesian", L::Indonesian},
                                   {"Italian", L::Italian},
                                   {"Japanese", L::Japanese},
                                   {"Korean", L::Korean},
                                   {"Latvian", L::Latvian},
                                   {"Lithuanian", L::Lithuanian},
                                   {"Norwegian", L::Norwegian},
                                   {"Polish", L::Polish},
                                   {"Portuguese", L::Portuguese},
                                   {"Romanian", L::Romanian},
                                   {"Russian", L::Russian},
                                   {"SerboCroatian", L::SerboCroatian},
                                   {"Slovak", L::Slovak},
                                   {"Slovenian", L::Slovenian},
                                   {"Spanish", L::Spanish},
                                   {"Swedish", L::Swedish},
                                   {"Thai", L::Thai},
                                   {"Turkish", L::Turkish},
                                   {"Ukrainian", L::Ukrainian},
                                   {"Vietnamese", L::Vietnamese},
                                   {"ChineseSimplified", L::ChineseSimplified},
                                   {"ChineseTraditional", L::ChineseTraditional},
                                   {"Hindi", L::Hindi},
                                   {"Unknown", L::Unknown}});

// Returns an identifier-style name such as "ChineseSimplified", without spaces, and not a language
// code such as "zh".
std::string ToString(SystemLanguage language) { return EnumName(language); }

} // namespace eng
