#pragma once

#include <QHash>
#include <QString>
#include <QToolBar>

class QAction;

// The toolbar of a survey window: buttons addressed by their text keys
// ("ErsterSatz", "Einfügen", "Exit", ...). A press hands the key to one
// handler of the window.
namespace surveys::common::ui {

class SurveyToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit SurveyToolbar(QWidget* parent = nullptr);

    // Adds a button; its caption defaults to the key.
    QAction* addKey(const QString& key, const QString& caption = {}, const QString& tip = {});
    // The record keys of a window of records: "|<", "<", ">" and ">|" with
    // their tips, then "Einfügen", "Abbrechen" and "Löschen", each group
    // closed by a separator.
    void addRecordKeys(const QString& firstTip, const QString& nextTip, const QString& lastTip);
    // Adds a button in front of another one (at the end when it is absent).
    QAction* insertKey(const QString& before, const QString& key, const QString& caption = {},
                       const QString& tip = {});
    QAction* action(const QString& key) const { return m_actions.value(key); }
    bool hasKey(const QString& key) const { return m_actions.contains(key); }
    void setKeyEnabled(const QString& key, bool enabled);
    bool isKeyEnabled(const QString& key) const;
    void setKeyVisible(const QString& key, bool visible);
    bool isKeyVisible(const QString& key) const;
    // Presses a button as a click does (a disabled or hidden one does nothing).
    void press(const QString& key);

signals:
    void keyPressed(const QString& key);

private:
    QHash<QString, QAction*> m_actions;
};

}  // namespace surveys::common::ui
