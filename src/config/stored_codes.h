// The few parameters that programs read and write as words, while the store holds short codes.
#pragma once

bool HasStoredCodes(const char* parameter);

// Both compare without case and return their second argument, even a null one, when it needs no
// translation. They are not inverse: "soft_entry" is written as "true" and read back as "yes".
const char* ToStoredCode(const char* parameter, const char* word);
const char* ToShownText(const char* parameter, const char* code);
