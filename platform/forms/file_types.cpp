#include "platform/forms/file_types.h"

#include <QFileIconProvider>
#include <QFileInfo>

namespace forms {
namespace {

// A file's type is its ending, as the system names a type it has no name for ("VTS File"); a
// folder or a drive keeps the usual name.
class TypesByName final : public QFileIconProvider {
  public:
    QString type(const QFileInfo& info) const override {
        if (!info.isFile()) return QFileIconProvider::type(info);
        const QString ending = info.suffix().toUpper();
        return ending.isEmpty() ? QStringLiteral("File") : ending + QStringLiteral(" File");
    }
};

}  // namespace

QAbstractFileIconProvider* FileTypesByName() {
    static TypesByName provider;
    return &provider;
}

}  // namespace forms
