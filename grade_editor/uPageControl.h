#pragma once
// A page control whose tab buttons wrap onto as many rows as the width needs. Every page has
// a tab button that can be hidden on its own; a page whose button is hidden can still be the
// active page (it is then shown without a button marked). Pages are numbered from 0.
//
// Clicking a tab asks Changing (which may refuse) before the page changes, then tells
// Changed; SetActivePage by code asks nothing.
//
// Thread rule: user-interface thread.

#include <QWidget>
#include <functional>
#include <vector>

class QStackedWidget;
class QToolButton;

class TPageControl : public QWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    // Appends a page; its index.
    int AddPage(QWidget* page, const QString& caption);
    int PageCount() const { return int(m_tabs.size()); }
    QWidget* Page(int i) const;
    QString Caption(int i) const;
    void SetCaption(int i, const QString& caption);
    bool TabVisible(int i) const;
    void SetTabVisible(int i, bool on);
    int ActivePage() const { return m_active; }
    void SetActivePage(int i);
    // The colour of the active tab's button.
    void SetActiveTabColor(const QColor& c);
    // A click on tab i as the user makes it.
    void ClickTab(int i);
    QToolButton* TabButton(int i) const;

    std::function<void(int NewPage, bool& AllowChange)> Changing;
    std::function<void()> Changed;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutTabs();
    void markActive();

    QWidget* m_strip;
    QStackedWidget* m_stack;
    std::vector<QToolButton*> m_tabs;
    std::vector<bool> m_visible;
    int m_active = -1;
    QString m_activeStyle;
};
