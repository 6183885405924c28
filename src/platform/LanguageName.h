#pragma once
// The name of a Windows language identifier (LCID) as a user sees it in a list of
// languages, for example 1049 "Russian (Russia)", 1033 "English (United States)".
#include <QString>

QString LanguageName(int languageID);
