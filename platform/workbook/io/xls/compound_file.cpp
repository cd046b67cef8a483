/*
 * Reads one named stream out of a compound-file container and writes a container holding a single
 * stream. CompoundReader parses the 512-byte header and gathers the FAT from the header's DIFAT
 * entries and any chained DIFAT sectors. Each Stream call then rereads the directory and searches
 * the root's children by name. It follows either the FAT chain or, for streams below the mini
 * cutoff, the mini-FAT chain inside the root's mini-stream container. Every chain walk tracks
 * visited sectors, so loops and out-of-range indices become the unsupported-format error.
 * WriteCompoundFile lays out FAT, DIFAT, directory, mini-FAT and data sectors in that order, all
 * 512 bytes.
 */
#include "platform/workbook/io/xls/compound_file.h"

#include <algorithm>
#include <vector>

#include "platform/workbook/io/xls/byte_io.h"
#include "platform/workbook/io/xls_file.h"

namespace workbook::xls {
namespace {

// Allocation-table markers: an unused sector, the last sector of a chain, a sector holding the FAT
// and a sector holding DIFAT entries.
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
// The header itself lists this many FAT sector numbers; more FAT sectors need DIFAT sectors.
constexpr size_t kHeaderDifatEntries = 109;
constexpr size_t kDirEntrySize = 128;
// Streams smaller than this are stored in 64-byte mini sectors inside the root's container.
constexpr uint32_t kMiniStreamCutoff = 4096;

enum EntryType : uint8_t { kEmptyEntry = 0, kStorageEntry = 1, kStreamEntry = 2, kRootEntry = 5 };

struct DirEntry {
    std::u16string name;
    uint8_t type = kEmptyEntry;
    uint32_t left = kNoEntry, right = kNoEntry, child = kNoEntry;
    uint32_t start = kEndOfChain;
    uint64_t size = 0;
};

// Case is folded only for ASCII letters; every other character must match exactly.
bool SameNameNoCase(const std::u16string& a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Going through unsigned char keeps bytes above 0x7F positive instead of sign-extending
        // them.
        char16_t x = a[i], y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

class CompoundReader {
  public:
    explicit CompoundReader(std::string_view file) : file_(file) {
        // The header alone takes 512 bytes, so anything shorter cannot be a container.
        if (!HasCompoundSignature(file) || file.size() < 512) ThrowMalformed();
        ByteReader header(file);
        header.Seek(0x1E);
        int sectorShift = header.U16();
        int miniShift = header.U16();
        // Only 512- or 4096-byte sectors and 64-byte mini sectors are accepted.
        if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6) ThrowMalformed();
        sectorSize_ = size_t{1} << sectorShift;
        miniSectorSize_ = size_t{1} << miniShift;
        header.Seek(0x2C);
        fatSectorCount_ = header.U32();
        firstDirSector_ = header.U32();
        header.Skip(4);
        miniCutoff_ = header.U32();
        firstMiniFat_ = header.U32();
        header.Skip(4);
        firstDifat_ = header.U32();
        header.Skip(4);
        for (size_t i = 0; i < kHeaderDifatEntries; ++i) headerDifat_.push_back(header.U32());
        // More FAT sectors than the file can hold means the header is malformed.
        if (fatSectorCount_ > SectorCount()) ThrowMalformed();
        ReadFat();
    }

    std::optional<std::string> Stream(std::string_view name) {
        std::vector<DirEntry> entries = Directory();
        if (entries.empty() || entries[0].type != kRootEntry) ThrowMalformed();
        const DirEntry* found = FindInRoot(entries, name);
        if (!found) return std::nullopt;
        if (found->size < miniCutoff_) return MiniStream(entries[0], *found);
        return Chain(fat_, found->start, found->size, [this](uint32_t n) { return Sector(n); });
    }

  private:
    // The header takes the first sector-sized slot, so a 1636-byte file with 512-byte sectors has
    // (1635)/512 = 3 sectors, the last one partial.
    size_t SectorCount() const { return (file_.size() - 1) / sectorSize_; }

    // A sector of the file; the last one may be cut short by writers that do not pad it.
    std::string Sector(uint32_t index) const {
        // Sector n begins after the header's slot, at (n + 1) times the sector size.
        size_t offset = (size_t{index} + 1) * sectorSize_;
        if (index >= SectorCount() || offset >= file_.size()) ThrowMalformed();
        std::string data(file_.substr(offset, sectorSize_));
        // A short last sector is padded with zeros to a full sector.
        data.resize(sectorSize_, '\0');
        return data;
    }

    void ReadFat() {
        std::vector<uint32_t> fatSectors;
        for (size_t i = 0; i < std::min<size_t>(fatSectorCount_, kHeaderDifatEntries); ++i)
            fatSectors.push_back(headerDifat_[i]);
        std::vector<bool> seen(SectorCount(), false);
        uint32_t difat = firstDifat_;
        // Each DIFAT sector holds sectorSize/4 - 1 FAT sector numbers (127 for 512 bytes), and its
        // last word links to the next DIFAT sector.
        const size_t perDifat = sectorSize_ / 4 - 1;
        while (fatSectors.size() < fatSectorCount_) {
            // seen refuses a DIFAT chain that loops back on itself.
            if (difat >= SectorCount() || seen[difat]) ThrowMalformed();
            seen[difat] = true;
            std::string bytes = Sector(difat);
            ByteReader r(bytes);
            for (size_t i = 0; i < perDifat && fatSectors.size() < fatSectorCount_; ++i)
                fatSectors.push_back(r.U32());
            // Jumps to the link word even when fewer entries were needed from this sector.
            r.Seek(perDifat * 4);
            difat = r.U32();
        }
        for (uint32_t s : fatSectors) {
            std::string bytes = Sector(s);
            ByteReader r(bytes);
            while (r.Left() >= 4) fat_.push_back(r.U32());
        }
    }

    // Follows a chain of sectors through its allocation table; loops, sectors outside the table
    // and chains shorter than the size are refused.
    template <typename SectorFn>
    std::string Chain(const std::vector<uint32_t>& table, uint32_t start, uint64_t size,
                      SectorFn sector) const {
        // A size beyond the whole file cannot be backed by its sectors, so it is refused before
        // any sector is read.
        if (size > file_.size()) ThrowMalformed();
        std::string data;
        std::vector<bool> seen(table.size(), false);
        // The walk stops at end of chain or once the size is covered, so sectors past the needed
        // length are never visited.
        for (uint32_t s = start; s != kEndOfChain && data.size() < size; s = table[s]) {
            if (s >= table.size() || seen[s]) ThrowMalformed();
            seen[s] = true;
            data += sector(s);
        }
        if (data.size() < size) ThrowMalformed();
        // Trims the padding of the last sector down to the recorded size.
        data.resize(size);
        return data;
    }

    // The whole chain, for the directory and the mini-FAT, whose size the header does not give.
    std::string WholeChain(uint32_t start) const {
        std::string data;
        std::vector<bool> seen(fat_.size(), false);
        // Reads until end of chain, with no size limit other than the FAT's own length and the
        // loop check.
        for (uint32_t s = start; s != kEndOfChain; s = fat_[s]) {
            if (s >= fat_.size() || seen[s]) ThrowMalformed();
            seen[s] = true;
            data += Sector(s);
        }
        return data;
    }

    std::vector<DirEntry> Directory() const {
        std::string bytes = WholeChain(firstDirSector_);
        std::vector<DirEntry> entries;
        ByteReader r(bytes);
        // Entries are 128 bytes each; a partial entry at the end is ignored.
        while (r.Left() >= kDirEntrySize) {
            size_t base = r.Pos();
            DirEntry e;
            r.Seek(base + 0x40);
            // The name length at 0x40 counts bytes including the terminator and is capped at the
            // 64-byte name field; the copy also stops at the first zero unit.
            size_t nameBytes = std::min<size_t>(r.U16(), 64);
            r.Seek(base);
            for (size_t i = 0; i < nameBytes / 2; ++i) {
                char16_t c = r.U16();
                if (c == 0) break;
                e.name.push_back(c);
            }
            r.Seek(base + 0x42);
            e.type = r.U8();
            r.Skip(1);
            e.left = r.U32();
            e.right = r.U32();
            e.child = r.U32();
            r.Seek(base + 0x74);
            e.start = r.U32();
            e.size = r.U32();
            // Only 4096-byte-sector files use the high 32 bits of the size; in 512-byte files
            // those bytes are not read.
            if (sectorSize_ == 4096) e.size |= uint64_t{r.U32()} << 32;
            r.Seek(base + kDirEntrySize);
            entries.push_back(std::move(e));
        }
        return entries;
    }

    // Walks the root's tree of children (a binary tree through left and right siblings).
    const DirEntry* FindInRoot(const std::vector<DirEntry>& entries, std::string_view name) const {
        // Depth-first over the root's children through left and right siblings only, so streams
        // inside nested storages are not found.
        std::vector<uint32_t> pending{entries[0].child};
        std::vector<bool> seen(entries.size(), false);
        while (!pending.empty()) {
            uint32_t id = pending.back();
            pending.pop_back();
            if (id == kNoEntry) continue;
            // seen refuses a sibling tree that revisits an entry.
            if (id >= entries.size() || seen[id]) ThrowMalformed();
            seen[id] = true;
            const DirEntry& e = entries[id];
            if (e.type == kStreamEntry && SameNameNoCase(e.name, name)) return &e;
            pending.push_back(e.left);
            pending.push_back(e.right);
        }
        return nullptr;
    }

    std::string MiniStream(const DirEntry& root, const DirEntry& entry) const {
        // The root entry's FAT chain is the container that holds all mini sectors, and its size
        // comes from the root entry.
        std::string container = Chain(fat_, root.start, root.size, [this](uint32_t n) { return Sector(n); });
        std::string tableBytes = WholeChain(firstMiniFat_);
        std::vector<uint32_t> miniFat;
        ByteReader r(tableBytes);
        while (r.Left() >= 4) miniFat.push_back(r.U32());
        return Chain(miniFat, entry.start, entry.size, [&](uint32_t n) {
            // Mini sector n sits at n * 64 inside the container and must lie wholly within it.
            size_t offset = size_t{n} * miniSectorSize_;
            if (offset + miniSectorSize_ > container.size()) ThrowMalformed();
            return container.substr(offset, miniSectorSize_);
        });
    }

    std::string_view file_;
    size_t sectorSize_ = 512;
    size_t miniSectorSize_ = 64;
    uint32_t fatSectorCount_ = 0;
    uint32_t firstDirSector_ = kEndOfChain;
    uint32_t miniCutoff_ = kMiniStreamCutoff;
    uint32_t firstMiniFat_ = kEndOfChain;
    uint32_t firstDifat_ = kEndOfChain;
    std::vector<uint32_t> headerDifat_;
    std::vector<uint32_t> fat_;
};

// Rounds up: CeilDiv(4097, 512) is 9.
size_t CeilDiv(size_t a, size_t b) {
    return (a + b - 1) / b;
}

// Writes exactly 128 bytes: the 64-byte name field, its length, type, colour, three links, 36 zero
// bytes, start, size and a zero high size.
void WriteDirEntry(ByteWriter& w, std::string_view name, EntryType type, uint32_t child, uint32_t start,
                   uint32_t size) {
    size_t base = w.Size();
    // Each byte becomes one UTF-16 unit, so this suits names of single-byte characters.
    for (char c : name) w.U16(static_cast<unsigned char>(c));
    w.Zeros(0x40 - (w.Size() - base));
    // The length counts the terminating zero unit in bytes; empty entries give 0.
    w.U16(name.empty() ? 0 : static_cast<uint32_t>(name.size() + 1) * 2);
    w.U8(type);
    w.U8(1);  // black: a tree of one node per level is a valid red-black tree
    w.U32(kNoEntry);
    w.U32(kNoEntry);
    w.U32(child);
    w.Zeros(16 + 4 + 16);  // class id, state bits, times
    w.U32(start);
    w.U32(size);
    w.U32(0);
}

// Appends a chain of count sectors starting at first to the allocation table.
void MarkChain(std::vector<uint32_t>& table, size_t first, size_t count) {
    // Builds a contiguous chain: first 5 and count 3 link 5 to 6, 6 to 7, and 7 to end of chain; a
    // count of 0 changes nothing.
    for (size_t i = 0; i < count; ++i)
        table[first + i] = i + 1 < count ? static_cast<uint32_t>(first + i + 1) : kEndOfChain;
}

}  // namespace

bool HasCompoundSignature(std::string_view bytes) {
    return bytes.substr(0, kCompoundFileSignature.size()) == kCompoundFileSignature;
}

std::optional<std::string> ReadCompoundStream(std::string_view file, std::string_view name) {
    return CompoundReader(file).Stream(name);
}

std::string WriteCompoundFile(std::string_view name, std::string_view stream) {
    constexpr size_t kSector = 512, kMini = 64, kPerSector = kSector / 4;
    // Below the cutoff the stream lives in mini sectors, and the data sectors hold the mini-stream
    // container.
    const bool mini = stream.size() < kMiniStreamCutoff;
    const size_t miniSectors = mini ? CeilDiv(stream.size(), kMini) : 0;
    // Four bytes per mini-FAT entry: 10 mini sectors take 40 bytes, which is one sector.
    const size_t miniFatSectors = CeilDiv(miniSectors * 4, kSector);
    const size_t dataSectors = mini ? CeilDiv(miniSectors * kMini, kSector) : CeilDiv(stream.size(), kSector);
    const size_t dirSectors = 1;
    size_t fatSectors = 1, difatSectors = 0;
    // Grows the FAT until it has an entry for every sector, its own included. Example: a
    // 100000-byte stream needs 196 data sectors; with 1 FAT sector the total of 198 exceeds 128,
    // with 2 the total of 199 fits in 256. DIFAT sectors appear only beyond 109 FAT sectors.
    for (;;) {
        size_t total = fatSectors + difatSectors + dirSectors + miniFatSectors + dataSectors;
        if (fatSectors * kPerSector >= total) break;
        ++fatSectors;
        difatSectors =
            fatSectors > kHeaderDifatEntries ? CeilDiv(fatSectors - kHeaderDifatEntries, kPerSector - 1) : 0;
    }
    // The FAT sectors come first, so FAT sector i is sector i, and the other regions follow in
    // order.
    const size_t firstDifat = fatSectors, firstDir = firstDifat + difatSectors;
    const size_t firstMiniFat = firstDir + dirSectors, firstData = firstMiniFat + miniFatSectors;
    const size_t total = firstData + dataSectors;

    std::vector<uint32_t> fat(fatSectors * kPerSector, kFreeSector);
    // The FAT marks its own sectors and the DIFAT sectors so they are not taken as chains.
    std::fill_n(fat.begin(), fatSectors, kFatSector);
    std::fill_n(fat.begin() + firstDifat, difatSectors, kDifatSector);
    MarkChain(fat, firstDir, dirSectors);
    MarkChain(fat, firstMiniFat, miniFatSectors);
    MarkChain(fat, firstData, dataSectors);
    auto startOf = [](size_t first, size_t count) {
        return count ? static_cast<uint32_t>(first) : kEndOfChain;
    };

    ByteWriter w;
    w.Bytes(kCompoundFileSignature);
    w.Zeros(16);
    // Minor and major version (3, with 512-byte sectors), the byte-order mark, then the sector
    // shifts 9 and 6 that the reader requires.
    w.U16(0x3E);
    w.U16(3);
    w.U16(0xFFFE);
    w.U16(9);
    w.U16(6);
    // Reserved bytes and the directory sector count, which is zero for version 3.
    w.Zeros(6 + 4);
    w.U32(static_cast<uint32_t>(fatSectors));
    w.U32(static_cast<uint32_t>(firstDir));
    // Transaction signature, always zero here.
    w.U32(0);
    w.U32(kMiniStreamCutoff);
    w.U32(startOf(firstMiniFat, miniFatSectors));
    w.U32(static_cast<uint32_t>(miniFatSectors));
    w.U32(startOf(firstDifat, difatSectors));
    w.U32(static_cast<uint32_t>(difatSectors));
    for (size_t i = 0; i < kHeaderDifatEntries; ++i)
        w.U32(i < fatSectors ? static_cast<uint32_t>(i) : kFreeSector);

    // The FAT sectors follow the header directly, as sectors 0 onward.
    for (uint32_t entry : fat) w.U32(entry);
    for (size_t d = 0; d < difatSectors; ++d) {
        for (size_t i = 0; i < kPerSector - 1; ++i) {
            // DIFAT entries continue the FAT numbering after the 109 in the header, 127 per
            // sector.
            size_t fatIndex = kHeaderDifatEntries + d * (kPerSector - 1) + i;
            w.U32(fatIndex < fatSectors ? static_cast<uint32_t>(fatIndex) : kFreeSector);
        }
        w.U32(d + 1 < difatSectors ? static_cast<uint32_t>(firstDifat + d + 1) : kEndOfChain);
    }

    const uint32_t dataStart = startOf(firstData, dataSectors);
    const uint32_t streamSize = static_cast<uint32_t>(stream.size());
    // The root's only child is entry 1, the stream; the root points at the data sectors only when
    // they hold the mini-stream container.
    WriteDirEntry(w, "Root Entry", kRootEntry, 1, mini ? dataStart : kEndOfChain,
                  static_cast<uint32_t>(miniSectors * kMini));
    // A mini stream begins at mini sector 0; an empty stream has no chain at all.
    WriteDirEntry(w, name, kStreamEntry, kNoEntry, mini ? (miniSectors ? 0 : kEndOfChain) : dataStart,
                  streamSize);
    // Two empty entries fill the directory's single sector to four 128-byte entries.
    for (int i = 0; i < 2; ++i) WriteDirEntry(w, "", kEmptyEntry, kNoEntry, 0, 0);

    std::vector<uint32_t> miniFat(miniFatSectors * kPerSector, kFreeSector);
    MarkChain(miniFat, 0, miniSectors);
    for (uint32_t entry : miniFat) w.U32(entry);

    // In the mini case these same bytes form the container, with mini sector n at n * 64.
    w.Bytes(stream);
    // Pads the file to the header plus every laid-out sector.
    w.Zeros(512 + total * kSector - w.Size());
    return w.Take();
}

}  // namespace workbook::xls
