// The named steps of the conversion cycle. Each step is a function that
// returns the next step; the run loop calls them until the exit path.
#pragma once

#include <string_view>

namespace zx {

struct Session;

enum class Step {
  CycleStart,
  ModeStatus,
  ModeLine,
  BriefWhatPrompt,
  WhatRead,
  ToStage,
  BriefToPrompt,
  ToRead,
  ExitPath,
  Finished,  // the exit path has run; the program ends
};

Step cycleStart(Session& s);
Step modeStatus(Session& s);
Step modeLine(Session& s);
Step briefWhatPrompt(Session& s);
Step whatRead(Session& s);  // the CONVERT WHAT? line
Step toStage(Session& s);   // the CONVERT TO? stage
Step briefToPrompt(Session& s);
Step toRead(Session& s);
Step exitPath(Session& s);

// A "?" query at either prompt: the dimensionality report, then the
// input-error ending.
Step reportStep(Session& s, std::string_view query);

// The input-error ending: set the cycle-completed mark, continue at
// CycleStart.
Step inputErrorEnding(Session& s);

// The fault trap: its two lines, a key, then CycleStart.
Step faultTrap(Session& s);
// The first of its lines, which names the fault.
inline constexpr std::string_view kFaultLine = "OVERFLOW or DIVIDE BY ZERO or SIMILAR SYSTEM ERROR DETECTED;";

// Runs one step.
Step runStep(Session& s, Step step);

// The whole run: start-up, then cycles until the exit path. Faults inside
// the cycle go through the fault trap. RunEnded from the keyboard leaves
// this function.
void runProgram(Session& s);

// The cycles from `first` (the step start-up returned) until the exit path
// has run, with the fault trap around every step.
void runCycles(Session& s, Step first);

// Start-up: title screen, exchange-rate dialog, catalogue. Returns the first
// step (CycleStart, or ExitPath when the dialog asked to end).
Step startUp(Session& s);

}  // namespace zx
