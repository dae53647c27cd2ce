#pragma once

#include "FakeDesktopPanels.h"
#include "FakeShowViewScreens.h"
#include "model/DataSyncManager.h"
#include "platform/UserDefaults.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/ShowView.h"

#include <QSize>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// A Show View over its own settings file, stacks, model and displays, made afresh for each test.
class ShowViewFixture
{
protected:
    // Call from init(): fresh settings, stacks and model, with the displays given.
    void resetFixture(const QList<ShowViewScreen> &screens)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_defaults = std::make_unique<UserDefaults>(m_dir->filePath(QStringLiteral("d.json")));
        m_hub = std::make_unique<DataSyncManager>();
        m_model = std::make_unique<ShowViewModel>();
        m_panels = FakeDesktopPanels();
        m_screens.list = screens;
        m_screens.main = 0;
    }

    // Call from cleanup(): the view goes before what it watches.
    void releaseFixture()
    {
        m_view.reset();
        m_model.reset();
        m_hub.reset();
    }

    void makeView(QSize size)
    {
        m_view
            = std::make_unique<ShowView>(m_hub.get(), *m_model, *m_defaults, m_panels, m_screens);
        m_view->resize(size);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<DataSyncManager> m_hub;
    std::unique_ptr<ShowViewModel> m_model;
    FakeDesktopPanels m_panels;
    FakeShowViewScreens m_screens;
    std::unique_ptr<ShowView> m_view;
};
