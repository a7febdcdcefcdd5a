#pragma once

#include <QWidget>

class QToolButton;

// The bar of nine buttons over a dictionary's grid: first, prior, next, last, insert, delete, edit, post, cancel.
// It only reports which button was pressed; the dictionary panel decides what is allowed.
class DictionaryNavigator : public QWidget {
    Q_OBJECT

public:
    enum class Action { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel };
    static constexpr int ActionCount = 9;

    explicit DictionaryNavigator(QWidget* parent = nullptr);

    QToolButton* button(Action action) const { return buttons_[int(action)]; }
    // Moving is offered where there is somewhere to go, edit and delete where there is a row, post and cancel
    // only while a row is being written. Moving, insert and delete stay offered while writing, so that pressing
    // them can be answered with why they are refused.
    void updateButtons(bool active, bool writing, int row, int count);

signals:
    void triggered(DictionaryNavigator::Action action);

private:
    QToolButton* buttons_[ActionCount];
};
