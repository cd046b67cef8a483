/*
 * Shows a help book's HTML pages in one top-level window per book folder, kept in a map of guarded
 * pointers, so a window the user closed, which deletes itself, is made anew on the next request.
 * ShowHelpPage finds or makes the window, reparents it to any modal dialog that is waiting, places
 * it and navigates; CloseHelpBook closes it and drops its entry. Inside the window, the contents
 * tree is built from contents.txt with each item's page file name under kPageRole. The Contents
 * button, tree clicks and search results all navigate through Show, and every page change
 * reselects the matching tree entry through Follow.
 */
#include "platform/win/help_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>
#include <vector>

#include "platform/forms/dialog_stacking.h"

namespace win {
namespace {

// The item data role under which tree and list items hold their page file name.
constexpr int kPageRole = Qt::UserRole;

// One help book's window: its contents, the page shown with back and forward, and a search over
// the text of every page of the book.
class HelpWindow : public QWidget {
  public:
    explicit HelpWindow(const QString& folder) : folder_(folder) {
        setObjectName(QStringLiteral("HelpWindow"));
        setWindowFlag(Qt::Window);
        setAttribute(Qt::WA_QuitOnClose, false);  // help left open does not keep the program running
        setAttribute(Qt::WA_DeleteOnClose);       // a closed window is made anew when help is asked for
        resize(820, 580);

        auto* contentsButton = Button(QStringLiteral("&Contents"), QStringLiteral("go-home"));
        back_ = Button(QStringLiteral("&Back"), QStringLiteral("go-previous"));
        forward_ = Button(QStringLiteral("&Forward"), QStringLiteral("go-next"));
        search_ = new QLineEdit;
        search_->setObjectName(QStringLiteral("HelpSearchText"));
        search_->setPlaceholderText(QStringLiteral("Search the help"));
        search_->setClearButtonEnabled(true);
        auto* findButton = Button(QStringLiteral("&Search"), QStringLiteral("edit-find"));
        auto* bar = new QHBoxLayout;
        for (QWidget* widget : std::vector<QWidget*>{contentsButton, back_, forward_}) bar->addWidget(widget);
        bar->addStretch(1);
        bar->addWidget(search_, 2);
        bar->addWidget(findButton);

        contents_ = new QTreeWidget;
        contents_->setObjectName(QStringLiteral("HelpContents"));
        contents_->setHeaderHidden(true);
        results_ = new QListWidget;
        results_->setObjectName(QStringLiteral("HelpResults"));
        tabs_ = new QTabWidget;
        tabs_->addTab(contents_, QStringLiteral("Contents"));
        tabs_->addTab(results_, QStringLiteral("Search"));
        page_ = new QTextBrowser;
        page_->setObjectName(QStringLiteral("HelpPage"));
        page_->setOpenExternalLinks(true);
        // With the book's folder as the search path, relative links and images inside a page
        // resolve within the book.
        page_->setSearchPaths({folder_});
        auto* splitter = new QSplitter;
        splitter->addWidget(tabs_);
        splitter->addWidget(page_);
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({230, 590});

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(bar);
        layout->addWidget(splitter, 1);

        LoadContents();
        connect(contentsButton, &QToolButton::clicked, this, [this] { Show(QStringLiteral("index.html")); });
        connect(back_, &QToolButton::clicked, page_, &QTextBrowser::backward);
        connect(forward_, &QToolButton::clicked, page_, &QTextBrowser::forward);
        // Back and Forward follow the browser's history; they start disabled below because a new
        // window has none yet.
        connect(page_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
        connect(page_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
        // Every navigation, including a link clicked inside a page, reselects the page's entry in
        // the contents.
        connect(page_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { Follow(url); });
        connect(contents_, &QTreeWidget::itemClicked, this,
                [this](QTreeWidgetItem* item) { Show(item->data(0, kPageRole).toString()); });
        connect(contents_, &QTreeWidget::itemActivated, this,
                [this](QTreeWidgetItem* item) { Show(item->data(0, kPageRole).toString()); });
        connect(results_, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { Show(item->data(kPageRole).toString()); });
        connect(results_, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* item) { Show(item->data(kPageRole).toString()); });
        connect(search_, &QLineEdit::returnPressed, this, [this] { Search(search_->text()); });
        connect(findButton, &QToolButton::clicked, this, [this] { Search(search_->text()); });
        back_->setEnabled(false);
        forward_->setEnabled(false);
        // Esc closes the window, as it closes every dialog of the programs.
        connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
                &QWidget::close);
    }

    void Show(const QString& page) {
        const QUrl url = QUrl::fromLocalFile(QDir(folder_).filePath(page));
        // A page is navigated to only when it differs from the one shown; asking for the shown
        // page again changes nothing.
        if (page_->source() != url) page_->setSource(url);
    }

    // The pages whose text holds every word of query, in contents order, listed on the Search tab.
    void Search(const QString& query) {
        results_->clear();
        // Queries are split on spaces only, and page texts are lower-cased too, so matching is a
        // case-blind substring test: "Print SET" finds a page holding "printer settings".
        const QStringList words = query.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) return;
        // Only pages listed in the contents are searched, and a page listed under two topics is
        // found twice.
        for (const auto& [page, title] : Pages()) {
            const QString text = PageText(page);
            bool all = true;
            for (const QString& word : words) all = all && text.contains(word);
            if (!all) continue;
            auto* item = new QListWidgetItem(title, results_);
            item->setData(kPageRole, page);
        }
        // When nothing matches, a single item without page data says so.
        if (results_->count() == 0) new QListWidgetItem(QStringLiteral("No topics found"), results_);
        tabs_->setCurrentWidget(results_);
    }

  private:
    QToolButton* Button(const QString& text, const QString& icon) {
        auto* button = new QToolButton;
        button->setText(text);
        button->setIcon(QIcon::fromTheme(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        return button;
    }

    // "contents.txt": the book's title, then one line a topic: level, page name, title.
    void LoadContents() {
        QFile file(QDir(folder_).filePath(QStringLiteral("contents.txt")));
        // The folder's name is the title when the file cannot be read or its first line is empty.
        QString title = QFileInfo(folder_).fileName();
        std::vector<QTreeWidgetItem*> parents;
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            if (!lines.isEmpty() && !lines.front().isEmpty()) title = lines.front();
            for (qsizetype index = 1; index < lines.size(); ++index) {
                const QStringList fields = lines[index].split(QLatin1Char('\t'));
                if (fields.size() != 3) continue;
                // The level is clamped to the current depth, so no level is skipped: after topics
                // at levels 0 and 1, a line of level 5 gets level 2, under the level 1 topic. A
                // level that is not a number reads as 0, a top-level topic.
                const std::size_t level = std::min<std::size_t>(fields[0].toUInt(), parents.size());
                parents.resize(level);
                auto* item =
                    parents.empty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
                item->setText(0, fields[2]);
                // Topics name their page without extension; ".html" is added here to match the
                // file names that Show loads.
                item->setData(0, kPageRole, fields[1] + QStringLiteral(".html"));
                parents.push_back(item);
            }
        }
        setWindowTitle(title);
    }

    std::vector<std::pair<QString, QString>> Pages() const {
        std::vector<std::pair<QString, QString>> pages;
        // The iterator walks the tree depth first, so pages come in the order contents.txt lists
        // them.
        for (QTreeWidgetItemIterator it(contents_); *it; ++it)
            pages.emplace_back((*it)->data(0, kPageRole).toString(), (*it)->text(0));
        return pages;
    }

    QString PageText(const QString& page) {
        auto found = texts_.find(page);
        if (found != texts_.end()) return found->second;
        QFile file(QDir(folder_).filePath(page));
        QTextDocument document;
        // A page that cannot be opened gives empty text; that text is cached, so the file is not
        // tried again while this window lives.
        if (file.open(QIODevice::ReadOnly)) document.setHtml(QString::fromUtf8(file.readAll()));
        return texts_[page] = document.toPlainText().toLower();
    }

    // The contents follow the page shown.
    void Follow(const QUrl& url) {
        // Pages are matched by file name alone; the first entry for the page is selected, and a
        // page missing from the contents clears the selection.
        const QString page = QFileInfo(url.toLocalFile()).fileName();
        for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
            if ((*it)->data(0, kPageRole).toString() != page) continue;
            contents_->setCurrentItem(*it);
            return;
        }
        contents_->setCurrentItem(nullptr);
    }

    QString folder_;
    QToolButton* back_;
    QToolButton* forward_;
    QLineEdit* search_;
    QTabWidget* tabs_;
    QTreeWidget* contents_;
    QListWidget* results_;
    QTextBrowser* page_;
    std::map<QString, QString> texts_;  // each page's text in lower case, read once
};

// Keyed by the book's folder; the QPointer turns null once a closed window has deleted itself.
std::map<std::string, QPointer<HelpWindow>>& Windows() {
    static std::map<std::string, QPointer<HelpWindow>> windows;
    return windows;
}

}  // namespace

void ShowHelpPage(const std::string& folder, const std::string& page) {
    QPointer<HelpWindow>& window = Windows()[folder];
    // A null pointer covers both a book not asked for before and a window already closed and
    // deleted.
    if (window == nullptr) window = new HelpWindow(QString::fromStdString(folder));
    // A dialog that is waiting for an answer blocks every window but its own; help asked for from
    // it opens as its window, so that it can be read and used while the dialog stays.
    QWidget* owner = QApplication::activeModalWidget();
    // When the help window is itself the modal widget, it keeps its present parent rather than
    // being made its own parent.
    if (owner == window) owner = window->parentWidget();
    // Qt::Window keeps it a separate top-level window under its new owner. setParent hides the
    // widget, so a reparented window counts as not visible below and is placed again.
    if (window->parentWidget() != owner) window->setParent(owner, Qt::Window);
    forms::StackAbove(*window, owner);
    // A window that is not up yet opens over the window it is asked for from, inside the screen.
    if (!window->isVisible()) forms::CentreInsideScreen(*window, forms::OpenerWindow(window));
    // The page is set before the window is shown.
    window->Show(QString::fromStdString(page));
    window->show();
    window->raise();
    window->activateWindow();
}

void CloseHelpBook(const std::string& folder) {
    const auto found = Windows().find(folder);
    if (found == Windows().end()) return;
    if (found->second != nullptr) {
        // The map entry is removed below in any case, so the next request for the book makes a new
        // window.
        found->second->close();
        found->second->deleteLater();
    }
    Windows().erase(found);
}

}  // namespace win
