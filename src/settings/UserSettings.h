#pragma once
// Stand-in for the settings store until it has its own records and file.

class TUserSettings {
public:
    TUserSettings() = default;
};
