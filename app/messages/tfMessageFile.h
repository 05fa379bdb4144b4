// The check of the message catalogue after the message file is loaded: a
// file that lacks any message of the program is thrown away as a whole in
// favour of the built-in English texts, so that no text is ever missing.
#pragma once

// Shown when the file fails the check. The program's own text, since the
// catalogue is what failed.
inline constexpr const char* kInvalidMessageFileText =
    "Invalid message file. The application will revert to default language settings (English).";

// Stores every built-in text in the catalogue; ids outside the table stay.
void LoadDefaultMessages();
// True when the catalogue holds every id of the built-in table. Only presence
// counts: texts, placeholders and fields are not compared.
bool ValidateMessageFile();
// True when the catalogue passes; otherwise replaces it by the built-in
// texts, tells the user through the message prompter and answers false.
bool CheckMessageFile();
