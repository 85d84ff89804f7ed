// Test entry for the agent library's threaded parts: a QCoreApplication, so that queued
// signals can come back to the test's thread.
#include <gtest/gtest.h>
#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
