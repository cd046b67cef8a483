// The module-wide defaults of new pictures and the list that numbers the live ones.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct ExtObject;

struct ClientEntry {
    ExtObject* object;  // not owned; null once the object has left
    std::int32_t number;
};

class ExtModuleState {
  public:
    ExtModuleState() = default;
    ~ExtModuleState();
    ExtModuleState(const ExtModuleState&) = delete;
    ExtModuleState& operator=(const ExtModuleState&) = delete;

    // 1 for the first; else the number of the first entry whose object has gone; else one more than
    // the entries.
    std::int32_t NextNumber() const;
    // 1, or 0 for no object or one already listed (with an error box).
    int AddClient(ExtObject* object, std::int32_t number);
    // The entry keeps its number for the next picture; 1, or 0 when the object is not listed.
    int RemoveClient(ExtObject* object);

    std::uint16_t frameBits = 0;         // the frame type in the low 6 bits
    std::int32_t descent = 4;            // pixels
    std::int32_t width = 30;             // pixels
    std::int32_t height = 30;            // pixels
    std::array<char*, 3> userStrings{};  // owned (new[]), or null
    std::vector<ClientEntry> clients;
};
