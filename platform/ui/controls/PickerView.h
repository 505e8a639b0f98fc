#pragma once

#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView& picker) = 0;
    virtual int numberOfRows(PickerView& picker, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::string titleForRow(PickerView& picker, int row, int component) = 0;
    // The user chose a row (selectRow by code does not call this).
    virtual void didSelectRow(PickerView&, int, int) {}
};

// Columns ("components") of rows that scroll past a selection band. Dragging moves a column and
// selects the row under the band on release; the wheel and Up/Down step one row; Left/Right
// move between columns.
class PickerView : public View, public Responder {
public:
    static constexpr double kRowHeight = 32;
    PickerView();

    void setDataSource(std::weak_ptr<PickerViewDataSource> source);
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);
    void reloadAllComponents();
    int numberOfComponents() const { return int(columns_.size()); }
    int numberOfRowsInComponent(int component) const;
    // -1 when the column has no rows.
    int selectedRowInComponent(int component) const;
    void selectRow(int row, int component);
    // The column the keys act on.
    int focusedComponent() const { return focused_; }

    Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, 216}; }
    void touchesBegan(const std::vector<Touch*>& touches) override;
    void touchesMoved(const std::vector<Touch*>& touches) override;
    void touchesEnded(const std::vector<Touch*>& touches) override;
    void touchesCancelled(const std::vector<Touch*>& touches) override;
    bool scrollWheel(double dx, double dy) override;
    bool keyDown(const KeyEvent& event) override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    struct Column {
        int rows = 0;
        int selected = -1;
        // Scroll position in points: row r sits on the band at offset r * kRowHeight.
        double offset = 0;
    };
    int componentAt(Point p) const;
    void userSelect(int component, int row);
    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<Column> columns_;
    int focused_ = 0;
    int dragging_ = -1;
    double dragStartY_ = 0, dragStartOffset_ = 0;
    double wheelRemainder_ = 0;
};

} // namespace tavlo::ui
