#include "litho/LithoResources.h"

#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/StandardCommands.h"
#include "resources/Resource.h"
#include "shell/ToolBarResources.h"

namespace
{
using Menu_t = std::vector<MenuItemTemplate_t>;

const MenuItemTemplate_t SEPARATOR("", 0, MF_SEPARATOR);

MenuItemTemplate_t FileMenu()
{
    return {"&File",
            0,
            MF_POPUP,
            {{"&Open...", ID_FILE_OPEN},
             {"Open &code...", ID_LITHO_FILE_LOAD},
             {"&Save...", ID_FILE_SAVE_AS},
             {"Save code...", ID_LITHO_FILE_SAVE},
             {"Sa&ve Code as...", ID_LITHO_FILE_SAVE_AS},
             SEPARATOR,
             {"Recent File", ID_FILE_MRU_FILE1, MF_GRAYED},
             SEPARATOR,
             {"&Representation", ID_ACQUISITION_GOBACK},
             {"&Acquisition", ID_DATA_ADQUISITION},
             {"&Lithography", ID_LITHOGRAPHY},
             SEPARATOR,
             {"E&xit", ID_APP_EXIT}}};
}

// The design window's View menu shows its grid where the others show the toolbar.
MenuItemTemplate_t ViewMenu(bool bDesign)
{
    return {"&View",
            0,
            MF_POPUP,
            {{"Lithography &Toolbars...", ID_TOOLBAR_LIST},
             {"&Edit Toolbar...", ID_VIEW_EDIT_TOOLBAR},
             bDesign ? MenuItemTemplate_t("&Grid", ID_LITHO_VIEW_GRID)
                     : MenuItemTemplate_t("&Toolbar", ID_VIEW_TOOLBAR),
             SEPARATOR,
             {"Edit &start draw conf", ID_START_DRAW_CONF},
             {"Edit &finish draw conf", ID_FINISH_DRAW_CONF},
             {"Se&ttings", ID_VIEW_SETTINGS},
             {"&Color Settings", ID_VIEW_COLOR_SETTINGS},
             SEPARATOR,
             {"&Design", ID_VIEW_DESIGN_WINDOW},
             {"Source co&de", ID_VIEW_CODE_WINDOW},
             {"C&ompilation results", ID_VIEW_COMPILATION_RESULTS_WINDOW}}};
}

Menu_t CommonTail()
{
    return {{"&Transform",
             0,
             MF_POPUP,
             {{"&Rescale...", ID_VIEW_LITHO_RESCALE},
              {"R&otate...", ID_LITHO_TRANSFORM_ROTATE},
              {"&Invert", ID_LITHO_TRANSFORM_INVERT}}},
            {"&Run",
             0,
             MF_POPUP,
             {{"&Go", ID_RUN_GO},
              {"Step &Over", ID_RUN_STEP_OVER},
              {"Step &Into", ID_RUN_STEP_INTO},
              {"&Pause", ID_RUN_PAUSE},
              SEPARATOR,
              {"&Restart", ID_RUN_RESTART}}},
            {"&Screen", 0, MF_POPUP, {{"Palette &Settings...", ID_SCREEN_LUT_SETTING}}},
            {"&Help", 0, MF_POPUP, {{"&Help Topics", ID_HELP_FINDER}, {"&About Zolt...", ID_APP_ABOUT}}}};
}

// The design window edits and plots figures.
MenuItemTemplate_t EditMenu()
{
    return {"&Edit",
            0,
            MF_POPUP,
            {{"Select &All", ID_SELECT_ALL},
             {"Select &None", ID_SELECT_NONE},
             SEPARATOR,
             {"Cu&t Selection", ID_EDIT_CUT},
             {"&Copy Selection", ID_EDIT_COPY},
             {"&Paste", ID_EDIT_PASTE},
             {"&Delete Selection", ID_EDIT_CLEAR},
             SEPARATOR,
             {"&Undo", ID_EDIT_UNDO},
             {"&Redo", ID_EDIT_REDO}}};
}

MenuItemTemplate_t PlotMenu()
{
    return {"&Plot",
            0,
            MF_POPUP,
            {{"&Dot", ID_PLOT_DOT},
             {"&Line", ID_PLOT_LINE},
             {"&Multiline", ID_PLOT_MULTILINE},
             {"&Text...", ID_PLOT_TEXT},
             {"&Polygons...", ID_PLOT_CIRCLES},
             {"&Stripe...", ID_PLOT_STRIPE}}};
}

Menu_t SelectionMenu()
{
    return {{"Selected Instructions",
             0,
             MF_POPUP,
             {{"&Delete Selection", ID_EDIT_CLEAR},
              {"&Copy Selection", ID_EDIT_COPY},
              {"Cu&t Selection", ID_EDIT_CUT},
              {"&Paste", ID_EDIT_PASTE},
              SEPARATOR,
              {"&Rescale...", ID_POPUP_LITHO_RESCALE}}}};
}

Menu_t BuildMenu(bool bDesign, bool bCode)
{
    Menu_t menu = {FileMenu()};
    if (bDesign)
        menu.push_back(EditMenu());
    menu.push_back(ViewMenu(bDesign));
    if (bDesign)
        menu.push_back(PlotMenu());
    if (bCode)
        menu.push_back({"&Code", 0, MF_POPUP, {{"&Apply", ID_LITHO_CODE_APPLY}}});
    for (MenuItemTemplate_t& item : CommonTail())
        menu.push_back(std::move(item));
    return menu;
}
} // namespace

void RegisterLithographyResources()
{
    RegisterMenuResource(IDR_LITHO_FRAME, BuildMenu(false, false));
    RegisterMenuResource(IDR_LITHO_DESIGN, BuildMenu(true, false));
    RegisterMenuResource(IDR_LITHO_CODE, BuildMenu(false, true));
    // The configuration editors keep the code window's menu.
    RegisterMenuResource(IDR_LITHO_DRAW_CONFIG, BuildMenu(false, true));
    RegisterMenuResource(IDR_LITHO_SELECTION, SelectionMenu());
    RegisterToolBarResources();
}
