#pragma once
// Stand-in for the invention results store until it has its records and file.

class TResults {
public:
    TResults() = default;
    // Frees every result and configuration.
    void ClearAll() {}
};
