#pragma once
// The real main window, made afresh for each test, and the ways a user reaches its commands.
#include "Application.h"
#include "Native.h"
#include "Scratch.h"
#include "Unit1.h"
#include "User.h"

#include <QApplication>
#include <QListView>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

struct TWindowTest : ::testing::Test {
    TScratchDir Dir;
    TUser User;

    void SetUp() override
    {
        PakFileName.clear();
        Form1 = new TForm1(Application);
        Form1->Show();
        QApplication::setActiveWindow(Window());
    }
    void TearDown() override
    {
        delete Form1;
        Form1 = nullptr;
        PakFileName.clear();
    }

    static QMainWindow* Window() { return static_cast<QMainWindow*>(TNativeAccess::Widget(*Form1)); }
    static QListView* List() { return static_cast<QListView*>(TNativeAccess::Widget(*Form1->List1)); }
    // Where a row is drawn, once the message loop has let the list show what the last command added.
    static QRect RowRect(int Row)
    {
        QApplication::processEvents();
        return List()->visualRect(List()->model()->index(Row, 0));
    }

    // Chooses a menu item as a click on it does.
    static void Choose(TMenuItem* Item) { TNativeAccess::Item(*Item).Action->trigger(); }

    void Open(const std::string& Path)
    {
        User.WillType(Path);
        Choose(Form1->OpenPakFile1);
    }

    static std::vector<std::string> Rows()
    {
        std::vector<std::string> Rows;
        for (int i = 0; i < Form1->List1->Count(); ++i)
            Rows.push_back(Form1->List1->Item(i));
        return Rows;
    }

    static void ClickRow(int Row) { QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowRect(Row).center()); }
    static void DoubleClickRow(int Row)
    {
        const QRect Rect = RowRect(Row);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, Rect.center());
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, Rect.center());
    }
    static void DoubleClickBelowTheRows()
    {
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, QPoint(20, List()->viewport()->height() - 3));
    }
};
