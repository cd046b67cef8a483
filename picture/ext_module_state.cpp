/*
 * Keeps the list of live pictures with their numbers. RemoveClient only clears an entry's object,
 * and the entry keeps its number. NextNumber reports the first such freed entry, and AddClient
 * refills that same entry, so numbers of departed pictures are handed out again before new ones.
 * The destructor frees the owned user strings.
 */
#include "picture/ext_module_state.h"

#include "picture/module.h"

ExtModuleState::~ExtModuleState() {
    for (char* text : userStrings) delete[] text;
}

// For example, entries {A,1}, {null,2}, {C,3} give 2; three live entries give 4.
std::int32_t ExtModuleState::NextNumber() const {
    if (clients.empty()) return 1;
    for (const ClientEntry& entry : clients) {
        if (!entry.object) return entry.number;
    }
    return static_cast<std::int32_t>(clients.size()) + 1;
}

int ExtModuleState::AddClient(ExtObject* object, std::int32_t number) {
    if (!object) return 0;
    ClientEntry* free = nullptr;
    for (ClientEntry& entry : clients) {
        if (entry.object == object) {
            ShowErrorBox("AddClient Found ohter client with equal Pointer", nullptr, nullptr);
            return 0;
        }
        if (!entry.object && !free) free = &entry;
    }
    if (free) {
        *free = ClientEntry{object, number};
    } else {
        clients.push_back(ClientEntry{object, number});
    }
    return 1;
}

int ExtModuleState::RemoveClient(ExtObject* object) {
    if (!object) return 0;
    for (ClientEntry& entry : clients) {
        if (entry.object == object) {
            entry.object = nullptr;
            return 1;
        }
    }
    return 0;
}
