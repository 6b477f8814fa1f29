/*
 * Keeps three process-wide settings in atomics, so any thread can read or set one without a lock,
 * though nothing ties several of them together.
 */
#include "platform/dbf/environment.h"

#include <atomic>

namespace dbf {
namespace {

// The process-wide settings, read by the cursors of every thread.
std::atomic<bool> g_deletedHidden = true;
std::atomic<bool> g_softSeek = true;
std::atomic<std::chrono::milliseconds> g_lockTimeout = std::chrono::milliseconds(std::chrono::seconds(60));

}  // namespace

bool Environment::deletedHidden() { return g_deletedHidden; }
void Environment::setDeletedHidden(bool hidden) { g_deletedHidden = hidden; }

bool Environment::softSeek() { return g_softSeek; }
void Environment::setSoftSeek(bool on) { g_softSeek = on; }

std::chrono::milliseconds Environment::lockTimeout() { return g_lockTimeout; }
void Environment::setLockTimeout(std::chrono::milliseconds timeout) { g_lockTimeout = timeout; }

ShowDeletedRows::ShowDeletedRows() : m_wasHidden(Environment::deletedHidden()) {
  Environment::setDeletedHidden(false);
}

// Restores the remembered value instead of hiding outright, so an inner object leaves rows shown
// for the outer one; the objects must therefore end in reverse order.
ShowDeletedRows::~ShowDeletedRows() { Environment::setDeletedHidden(m_wasHidden); }

}  // namespace dbf
