#pragma once
// The compound-file container (structured storage) that holds a binary workbook's "Workbook"
// stream. The reader refuses malformed containers (chains that loop or leave the file, sizes past
// the data) with "Unsupported file format".
#include <optional>
#include <string>
#include <string_view>

namespace workbook::xls {

// Whether the bytes start with the container's signature.
bool HasCompoundSignature(std::string_view bytes);

// The stream of the root storage with the given name (compared without regard to ASCII case);
// nullopt when the root holds no such stream.
std::optional<std::string> ReadCompoundStream(std::string_view file, std::string_view name);

// A container holding one stream in its root storage.
std::string WriteCompoundFile(std::string_view name, std::string_view stream);

}  // namespace workbook::xls
