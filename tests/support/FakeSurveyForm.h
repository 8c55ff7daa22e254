#pragma once

#include "core/forms/OpenForms.h"
#include "plausi/CheckRun.h"
#include "plausi/data/SurveyWindowReader.h"
#include "surveys/common/SurveyForm.h"

#include <QMap>
#include <QStringList>
#include <QVector>

#include <optional>

namespace testing_support {

// A grid of a fake survey window: rows of cell texts by column, counted
// from 1.
class FakeSurveyGrid : public plausi::data::SurveyGridReader {
public:
    QVector<QMap<QString, QString>> rows;
    int row = 1;
    bool editing = false;
    bool adding = false;  // a new row is pending
    bool refusesCommit = false;

    int currentRow() const override { return rows.isEmpty() ? 0 : row; }
    std::optional<QString> cellText(int r, const QString& column) const override
    {
        if (r < 1 || r > rows.size() || !rows.at(r - 1).contains(column))
            return std::nullopt;
        return rows.at(r - 1).value(column);
    }
    int recordCount() const override { return static_cast<int>(rows.size()); }
};

// A survey window as the check commands see it: its grids by name, and what
// the commands did to them, in order ("commit Grid1", "refresh Grid1",
// "row Grid1 3", "focus Grid2", "window refreshed", "show Löschen", "colour 255"). It is
// loaded among the program's open windows while it lives.
class FakeSurveyForm : public surveys::common::SurveyForm,
                       public plausi::SurveyFormView,
                       public plausi::data::SurveyWindowReader {
public:
    FakeSurveyForm(core::OpenForms& forms, const QString& name) : m_forms(forms), m_name(name) { forms.opened(this); }
    ~FakeSurveyForm() override { m_forms.closed(this); }

    QMap<QString, FakeSurveyGrid> grids;
    QString active;
    QStringList log;
    bool refusesCommitGrids = false;  // commitGrids answers that a grid refused its row

    FakeSurveyGrid& grid1() { return grids[QStringLiteral("Grid1")]; }

    // --- core::FormWindow ---
    QString formName() const override { return m_name; }
    core::WindowPlacement placement() const override { return {}; }
    void unload() override { m_forms.closed(this); }

    // --- SurveyForm ---
    const plausi::data::SurveyWindowReader& windowReader() const override { return *this; }
    bool commitGrids() override
    {
        log.append(QStringLiteral("commit all"));
        return !refusesCommitGrids;
    }
    void runFormCheck(plausi::CheckRunMode) override { log.append(QStringLiteral("own check")); }
    bool gridEditing(const QString& g) const override { return grids.contains(g) && grids[g].editing; }
    bool gridAdding(const QString& g) const override { return grids.contains(g) && grids[g].adding; }
    void abandonNewRow(const QString& g) override
    {
        log.append(u"abandon " + g);
        if (grids.contains(g))
            grids[g].adding = grids[g].editing = false;
    }
    bool commitGrid(const QString& g) override
    {
        log.append(u"commit " + g);
        if (!grids.contains(g))
            return true;
        FakeSurveyGrid& grid = grids[g];
        if (grid.refusesCommit)
            return false;
        grid.editing = false;
        return true;
    }
    void refreshGrid(const QString& g) override
    {
        log.append(u"refresh " + g);
        // A refresh puts the cursor back on the first row, as a requery does.
        if (grids.contains(g))
            grids[g].row = 1;
    }
    void setGridRow(const QString& g, int r) override
    {
        log.append(u"row " + g + u' ' + QString::number(r));
        if (grids.contains(g))
            grids[g].row = r;
    }
    void focusGrid(const QString& g) override { log.append(u"focus " + g); }
    void refreshWindow() override { log.append(QStringLiteral("window refreshed")); }
    void setControlVisible(const QString& control, bool visible) override
    {
        log.append((visible ? u"show " : u"hide ") + control);
    }
    void whileGridsReleased(const std::function<void()>& work) override
    {
        log.append(QStringLiteral("grids released"));
        work();
        log.append(QStringLiteral("grids back"));
    }

    // --- plausi::SurveyFormView ---
    void storeCounters(const plausi::RecordCounters&) override {}
    void showWholeFormButton(bool) override {}
    void paintWholeFormButton(quint32 colour) override { log.append(u"colour " + QString::number(colour)); }

    // --- SurveyWindowReader ---
    const plausi::data::SurveyGridReader* grid(const QString& name) const override
    {
        auto it = grids.constFind(name);
        return it == grids.constEnd() ? nullptr : &it.value();
    }
    std::optional<QString> textBox(const QString&, int) const override { return std::nullopt; }
    QString activeGrid() const override { return active; }

private:
    core::OpenForms& m_forms;
    QString m_name;
};

}  // namespace testing_support
