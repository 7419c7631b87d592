// The project life cycle as the main window calls it: opening, saving and
// closing projects, the CAD drawing exports and attachments, the conversion of
// a solution and the solutions printout. Each member runs the window's
// project life cycle (WindowLifeCycle); a test may replace one. Each reports
// its own failures.
#pragma once

#include <QString>

#include <functional>

namespace varizove {

class vedEdiradur;

struct LifeCycle {
  // The New/Open dialog (hvOpen), the New choices offered when `offerNew`.
  std::function<void(vedEdiradur&, bool offerNew)> NewOrOpenProject;
  std::function<void(vedEdiradur&, const QString& fileName)> OpenProjectFile;
  // Asks to save a changed project or search; whether closing may go on.
  std::function<bool(vedEdiradur&)> AskSaveChanges;
  // The solution of the solutions list's active row becomes a standard road project.
  std::function<void(vedEdiradur&)> BatchToQuick;
  // Whether the project was saved.
  std::function<bool(vedEdiradur&)> SaveProject;
  std::function<bool(vedEdiradur&, const QString& fileName)> SaveProjectAs;
  // Offers to save, closes the project and returns to mode 0.
  std::function<void(vedEdiradur&)> CloseProject;
  // The CAD view to a DXF file.
  std::function<void(vedEdiradur&)> ExportCADFile;
  // The drawing chosen and opened in the CAD view; empty when none was.
  std::function<QString(vedEdiradur&)> AttachCADFile;
  // Closes the attached drawing in the CAD view.
  std::function<void(vedEdiradur&)> DettachCADFile;
  // The solutions list to the printer (0) or a PDF file (1).
  std::function<void(vedEdiradur&, int output)> PrintSolutions;
};

// Every member on the window's life-cycle controller, whose project and
// batch the window's current project and search follow.
LifeCycle WindowLifeCycle();

}  // namespace varizove
