#pragma once
// The seams to the outside world, handed to the core and the windows. Not owning.

class Messages;
class Prompt;
class ColorPicker;
class Desktop;
class Clipboard;
class Http;
class Clock;
class SecretStore;
class FileDialog;

struct Platform {
    Messages* messages = nullptr;
    Prompt* prompt = nullptr;
    ColorPicker* colorPicker = nullptr;
    Desktop* desktop = nullptr;
    Clipboard* clipboard = nullptr;
    Http* http = nullptr;
    Clock* clock = nullptr;
    SecretStore* secrets = nullptr;
    FileDialog* fileDialog = nullptr;
};
