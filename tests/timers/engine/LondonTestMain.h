#pragma once

#include <QCoreApplication>
#include <QtTest>
#include <ctime>

// A test main that runs in a time zone with summer time, so local-time results are fixed and
// the days the clocks change (31 March and 27 October 2024) can be tested.
#define BREVANT_LONDON_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        qputenv("TZ", "Europe/London");                                                            \
        tzset();                                                                                   \
        QCoreApplication app(argc, argv);                                                          \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
