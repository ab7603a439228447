#pragma once

// The program's start-up, in the order Main runs it: Startup hands the
// framework the file types, the application object with its menu bar and
// menu handlers, and the main window; then the event loop runs until quit.
void Main();
void Startup();
void InitFileTypes();
void NewAppInstance();
void ApplicationAddMenuHandlers();
void MakeDefaultView();
