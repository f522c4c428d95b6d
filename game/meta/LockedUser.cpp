/*
 * Gives the placeholder owner its name, looked up by localization key.
 */
#include "game/meta/LockedUser.h"

#include "game/ui/LocalizationLanguage.h"

std::string LockedUser::GetUserName() { return LocalizationLanguage::THIS().GetText("weijiesuo"); }
