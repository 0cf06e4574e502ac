#pragma once

#include <QWidget>

// Base of every tool page: the main window asks it for its navigation title.
class Page : public QWidget
{
    Q_OBJECT

public:
    explicit Page(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual QString title() const = 0;
};
