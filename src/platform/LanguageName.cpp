/*
 * Turns a Windows language identifier into a readable name from a fixed table that pairs
 * identifiers with a Qt language and territory. An exact match gives "Language (Territory)" in
 * Qt's names; otherwise the first row sharing the primary language (the low ten bits) gives the
 * language name alone; an identifier with neither is shown as its decimal number. Several
 * identifiers map to the same pair, so names need not be unique.
 */
#include "platform/LanguageName.h"

#include <QLocale>

namespace
{

// One identifier with the Qt language and territory whose names it is shown by.
struct LcidRow {
    int lcid;
    QLocale::Language language;
    QLocale::Territory territory;
};

// Identifiers of the languages a school in the region is likely to translate into.
constexpr LcidRow kLcids[] = {
    {1049, QLocale::Russian, QLocale::Russia},
    {1033, QLocale::English, QLocale::UnitedStates},
    {2057, QLocale::English, QLocale::UnitedKingdom},
    {1058, QLocale::Ukrainian, QLocale::Ukraine},
    {1059, QLocale::Belarusian, QLocale::Belarus},
    {1087, QLocale::Kazakh, QLocale::Kazakhstan},
    {1091, QLocale::Uzbek, QLocale::Uzbekistan},
    {1088, QLocale::Kyrgyz, QLocale::Kyrgyzstan},
    {1064, QLocale::Tajik, QLocale::Tajikistan},
    {1090, QLocale::Turkmen, QLocale::Turkmenistan},
    {1068, QLocale::Azerbaijani, QLocale::Azerbaijan},
    {1067, QLocale::Armenian, QLocale::Armenia},
    {1079, QLocale::Georgian, QLocale::Georgia},
    {1062, QLocale::Latvian, QLocale::Latvia},
    {1063, QLocale::Lithuanian, QLocale::Lithuania},
    {1061, QLocale::Estonian, QLocale::Estonia},
    {1048, QLocale::Romanian, QLocale::Romania},
    {2073, QLocale::Romanian, QLocale::Moldova},
    {1026, QLocale::Bulgarian, QLocale::Bulgaria},
    {1045, QLocale::Polish, QLocale::Poland},
    {1029, QLocale::Czech, QLocale::CzechRepublic},
    {1051, QLocale::Slovak, QLocale::Slovakia},
    {1038, QLocale::Hungarian, QLocale::Hungary},
    {1031, QLocale::German, QLocale::Germany},
    {1036, QLocale::French, QLocale::France},
    {1034, QLocale::Spanish, QLocale::Spain},
    {3082, QLocale::Spanish, QLocale::Spain},
    {1040, QLocale::Italian, QLocale::Italy},
    {1046, QLocale::Portuguese, QLocale::Brazil},
    {2070, QLocale::Portuguese, QLocale::Portugal},
    {1043, QLocale::Dutch, QLocale::Netherlands},
    {1053, QLocale::Swedish, QLocale::Sweden},
    {1035, QLocale::Finnish, QLocale::Finland},
    {1044, QLocale::NorwegianBokmal, QLocale::Norway},
    {1030, QLocale::Danish, QLocale::Denmark},
    {1032, QLocale::Greek, QLocale::Greece},
    {1055, QLocale::Turkish, QLocale::Turkey},
    {1037, QLocale::Hebrew, QLocale::Israel},
    {1025, QLocale::Arabic, QLocale::SaudiArabia},
    {1065, QLocale::Persian, QLocale::Iran},
    {1081, QLocale::Hindi, QLocale::India},
    {2052, QLocale::Chinese, QLocale::China},
    {1028, QLocale::Chinese, QLocale::Taiwan},
    {1041, QLocale::Japanese, QLocale::Japan},
    {1042, QLocale::Korean, QLocale::SouthKorea},
    {1066, QLocale::Vietnamese, QLocale::Vietnam},
    {1054, QLocale::Thai, QLocale::Thailand},
    {1057, QLocale::Indonesian, QLocale::Indonesia},
    {2074, QLocale::Serbian, QLocale::Serbia},
    {3098, QLocale::Serbian, QLocale::Serbia},
    {1050, QLocale::Croatian, QLocale::Croatia},
    {1060, QLocale::Slovenian, QLocale::Slovenia},
    {1071, QLocale::Macedonian, QLocale::Macedonia},
};

} // namespace

QString LanguageName(int languageID)
{
    // Rows are searched in table order; 1049, for example, gives the Russian language name
    // followed by the Russia territory name in parentheses.
    for (const LcidRow &row : kLcids) {
        if (row.lcid == languageID)
            return QLocale::languageToString(row.language) + QStringLiteral(" (") +
                   QLocale::territoryToString(row.territory) + QLatin1Char(')');
    }
    // A sub-language we have no row for: the name of its primary language alone.
    const int primary = languageID & 0x3FF;
    for (const LcidRow &row : kLcids) {
        if ((row.lcid & 0x3FF) == primary)
            return QLocale::languageToString(row.language);
    }
    // No row shares even the primary language: the decimal identifier itself.
    return QString::number(languageID);
}
